/*
 * Drives the customization menu: which buttons can be pressed, which panel is open and which
 * button is highlighted. OnFrame follows the active player vehicle and enables a button only if
 * that car's customizer has the matching manager. ChooseClass and CheckButtonColors each reset all
 * eight entries before marking one. The remaining methods pass requests on to the showroom camera
 * and the customization demo.
 */
#include "garage/customizer/Vexo_UI_Canvas_Customizer.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Visual.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "garage/customizer/Vexo_CustomizationDemo.h"
#include "garage/customizer/Vexo_Customizer.h"
#include "garage/customizer/Vexo_ShowroomCamera.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {
namespace {

// Null for an unset button or one without a Visual, so callers test the result before using its
// colour.
Visual* Face(const Ref<Button>& button) {
    return button ? button->Object().GetComponent<Visual>() : nullptr;
}

} // namespace

// Returns pointers to the members themselves, so a loop sees their current values. An entry is
// never null, but the reference it points to can be empty.
std::array<Ref<SceneObject>*, 8> Vexo_UI_Canvas_Customizer::Panels() {
    return {&colorClass,   &wheelClass, &modificationClass, &upgradesClass,
            &spoilerClass, &sirenClass, &decalsClass,       &neonsClass};
}

std::array<Ref<Button>*, 8> Vexo_UI_Canvas_Customizer::Buttons() {
    return {&bodyPaintButton, &rimButton,    &customizationButton, &upgradeButton,
            &spoilersButton,  &sirensButton, &decalsButton,        &neonsButton};
}

// The scene is searched once, on first use. If no camera is found then, later calls return null
// without searching again, and the camera methods do nothing.
Vexo_ShowroomCamera* Vexo_UI_Canvas_Customizer::ShowroomCamera() {
    if (!_cachedShowroomCamera && !_searchedShowroomCamera) {
        _searchedShowroomCamera = true;
        _cachedShowroomCamera = Scene::FindFirst<Vexo_ShowroomCamera>();
    }
    return _cachedShowroomCamera.Get();
}

void Vexo_UI_Canvas_Customizer::OnCreate() {
    // The body paint button's colour serves as the normal colour for all eight buttons, so it is
    // read before any highlight.
    if (const Visual* face = Face(bodyPaintButton)) {
        orgButtonColor = face->color;
    }
}

void Vexo_UI_Canvas_Customizer::OnFrame() {
    Vexo_SceneManager* scene = VexoSceneManager();
    // Read again each frame, so a change of vehicle reaches the buttons at once. Without a scene
    // manager or a vehicle the customizer is null, and every button is disabled.
    currentPlayer = scene ? scene->activePlayerVehicle : Ref<Vexo_CarControllerV4>();
    Vexo_Customizer* customizer = currentPlayer ? currentPlayer->Customizer.Get() : nullptr;
    const auto set = [](const Ref<Button>& button, bool interactable) {
        if (button) {
            button->SetInteractable(interactable);
        }
    };
    set(upgradeButton, customizer && customizer->UpgradeManager());
    set(spoilersButton, customizer && customizer->SpoilerManager());
    set(customizationButton, customizer && customizer->CustomizationManager());
    set(sirensButton, customizer && customizer->SirenManager());
    set(rimButton, customizer && customizer->WheelManager());
    set(bodyPaintButton, customizer && customizer->PaintManager());
    set(decalsButton, customizer && customizer->DecalManager());
    set(neonsButton, customizer && customizer->NeonManager());
}

// Closes all panels before opening the given one, so two are never open together. Null just closes
// them.
void Vexo_UI_Canvas_Customizer::ChooseClass(SceneObject* panel) {
    for (Ref<SceneObject>* each : Panels()) {
        if (*each) {
            (*each)->SetActive(false);
        }
    }
    if (panel) {
        panel->SetActive(true);
    }
}

// Puts the normal colour back on all buttons, then turns the given one green. Null leaves none
// highlighted.
void Vexo_UI_Canvas_Customizer::CheckButtonColors(Button* button) {
    for (Ref<Button>* each : Buttons()) {
        if (Visual* face = Face(*each)) {
            face->color = orgButtonColor;
        }
    }
    if (Visual* face = button ? button->Object().GetComponent<Visual>() : nullptr) {
        face->color = Color(0.0f, 1.0f, 0.0f, 1.0f);
    }
}

void Vexo_UI_Canvas_Customizer::ToggleAutoRotation(bool state) {
    if (Vexo_ShowroomCamera* camera = ShowroomCamera()) {
        camera->orbitingNow = state;
    }
}

void Vexo_UI_Canvas_Customizer::SetHorizontal(float degrees) {
    if (Vexo_ShowroomCamera* camera = ShowroomCamera()) {
        camera->orbitX = degrees;
    }
}

// Sets the angle as given; the camera applies its own minY and maxY in its next late frame, so
// with the defaults 50 ends up as 35.
void Vexo_UI_Canvas_Customizer::SetVertical(float degrees) {
    if (Vexo_ShowroomCamera* camera = ShowroomCamera()) {
        camera->orbitY = degrees;
    }
}

void Vexo_UI_Canvas_Customizer::DisableCustomization() {
    // Does nothing when there is no demo instance.
    if (Vexo_CustomizationDemo* demo = Vexo_CustomizationDemo::Instance()) {
        demo->DisableCustomization();
    }
}

} // namespace tolvane
