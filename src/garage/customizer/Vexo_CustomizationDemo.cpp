/*
 * Hands a car to the showroom switch when it enters a trigger zone, and gives it back when
 * customizing ends. The zone hides its marker and remembers the car, and its frame update uses
 * both to decide when to re-arm.
 */
#include "garage/customizer/Vexo_CustomizationDemo.h"

#include "engine/core/GameStatic.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "garage/customizer/Vexo_ShowroomCamera.h"
#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_UI_DashboardDisplay.h"

namespace tolvane {
namespace {

GameStatic<Ref<Vexo_CustomizationDemo>> instance;

} // namespace

Vexo_CustomizationDemo* Vexo_CustomizationDemo::Instance() {
    // Searches again whenever the kept reference is empty, so a failed search is not remembered.
    if (!*instance) {
        *instance = Scene::FindFirst<Vexo_CustomizationDemo>();
    }
    return instance->Get();
}

void Vexo_CustomizationDemo::DisableCustomization() {
    if (!vehicle) {
        return;
    }
    if (VexoCamera) {
        VexoCamera->Object().SetActive(true);
    }
    if (showroomCamera) {
        showroomCamera->Object().SetActive(false);
    }
    if (VexoCanvas) {
        VexoCanvas->displayType = Vexo_UI_DashboardDisplay::DisplayType::Full;
    }
    vehicle->canControl = true;
    // Cleared last because control is given back through it; a second call then returns at the
    // top.
    vehicle = {};
}

void Vexo_CustomizationTrigger::OnTriggerEnter(Collider& other) {
    Vexo_CarControllerV4* car = other.Object().GetComponentInParent<Vexo_CarControllerV4>();
    Vexo_CustomizationDemo* demo = Vexo_CustomizationDemo::Instance();
    if (!car || !demo) {
        return;
    }
    demo->EnableCustomization(*car);
    if (trigger) {
        trigger->SetActive(false);
    }
    vehicle = car;
}

void Vexo_CustomizationTrigger::OnFrame() {
    // At 15 m the marker stays hidden; just past 20 m it returns and the car is forgotten.
    if (trigger && !trigger->IsActive() && vehicle &&
        glm::distance(GetTransform().Position(), vehicle->GetTransform().Position()) > RearmDistance) {
        trigger->SetActive(true);
        vehicle = {};
    }
}

} // namespace tolvane
