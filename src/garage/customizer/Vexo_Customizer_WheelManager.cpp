/*
 * Swaps the visible wheels of the car for copies of one model, taken from the catalogue or from a
 * hidden copy of the car's own wheel. Initialize, Restore and Mount choose the model, and
 * ChangeWheels does the swap on every wheel that has a wheel model. The car's own wheel has to be
 * copied before the first swap, because a swap hides what is under the wheel models. Only
 * UpdateWheel records and saves.
 */
#include "garage/customizer/Vexo_Customizer_WheelManager.h"

#include "engine/physics/CastWheel.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "garage/customizer/Vexo_ChangableWheels.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_GetBounds.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {
namespace {

// Null when there is no catalogue, the index is out of range or the entry has no wheel;
// ChangeWheels ignores a null model.
const SceneObject* CatalogueWheel(int index) {
    const Vexo_ChangableWheels* catalogue = Vexo_ChangableWheels::Instance();
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->wheels.size())) {
        return nullptr;
    }
    const auto& wheel = catalogue->wheels[index].wheel;
    return wheel ? &wheel->Root() : nullptr;
}

int CatalogueSize() {
    const Vexo_ChangableWheels* catalogue = Vexo_ChangableWheels::Instance();
    return catalogue ? static_cast<int>(catalogue->wheels.size()) : 0;
}

} // namespace

SceneObject* Vexo_Customizer_WheelManager::DefaultWheelObj() {
    if (!_defaultWheelObj && !_defaultSearched) {
        // The search is made once, whatever it finds, so a later call can't mistake a mounted
        // catalogue wheel for the car's own.
        _defaultSearched = true;
        Vexo_CarControllerV4* car = CarController();
        Vexo_WheelCollider* wheel = car ? car->Object().GetComponentInChildren<Vexo_WheelCollider>() : nullptr;
        if (wheel && wheel->wheelModel) {
            SceneObject& copy = Instantiate(wheel->wheelModel->Object(), {.parent = &Object(), .active = false});
            // The copy loses the offset, rotation and scale it was taken with, so it starts from a
            // neutral pose under this manager.
            copy.GetTransform().SetLocalPosition({});
            copy.GetTransform().SetLocalRotation(math::Identity);
            copy.GetTransform().SetLocalScale(Vec3(1.0f));
            _defaultWheelObj = &copy;
        }
    }
    return _defaultWheelObj.Get();
}

void Vexo_Customizer_WheelManager::Initialize() {
    // Must come before any ChangeWheels, while the car still shows its own wheels.
    DefaultWheelObj();
    Vexo_Customizer* root = ModApplier();
    const int stored = root ? root->GetLoadout().wheel : -1;
    // A stored index that names no catalogue wheel is the car's own.
    wheelIndex = stored >= 0 && stored < CatalogueSize() ? stored : -1;
    if (wheelIndex != -1) {
        ChangeWheels(CatalogueWheel(wheelIndex), true);
    } else {
        Restore();
    }
}

void Vexo_Customizer_WheelManager::Restore() {
    wheelIndex = 0;
    SceneObject* stock = DefaultWheelObj();
    if (!stock) {
        // Without a copy of the car's own wheel, the first catalogue wheel stands in.
        ChangeWheels(CatalogueWheel(0), true);
        return;
    }
    // ChangeWheels refuses an inactive model, so the hidden copy is switched on for the swap and
    // off again afterwards.
    stock->SetActive(true);
    for (SceneObject* child : stock->Children()) {
        child->SetActive(true);
    }
    ChangeWheels(stock, true);
    stock->SetActive(false);
}

bool Vexo_Customizer_WheelManager::Mount(int index) {
    wheelIndex = index;
    if (index == -1) {
        return false;
    }
    const SceneObject* model = CatalogueWheel(index);
    if (!model) {
        return false;
    }
    ChangeWheels(model, true);
    return true;
}

void Vexo_Customizer_WheelManager::UpdateWheel(int index) {
    if (Mount(index)) {
        RecordAndSave();
    }
}

void Vexo_Customizer_WheelManager::UpdateWheelWithoutSave(int index) {
    Mount(index);
}

void Vexo_Customizer_WheelManager::ChangeWheels(const SceneObject* model, bool applyRadius) {
    Vexo_CarControllerV4* car = CarController();
    // Checked before anything is destroyed, so a refused call leaves the present wheels in place.
    if (!model || !model->IsActive() || !car || car->AllWheelColliders().empty()) {
        return;
    }
    for (const Ref<SceneObject>& spawned : _spawnedWheels) {
        if (spawned) {
            spawned->Destroy();
        }
    }
    _spawnedWheels.clear();
    // Measured once on the model and shared by all wheels.
    const float radius = applyRadius ? Vexo_GetBounds::MaxBoundsExtent(model->GetTransform()) : 0.0f;
    for (const Ref<Vexo_WheelCollider>& wheel : car->AllWheelColliders()) {
        if (!wheel || !wheel->wheelModel) {
            continue;
        }
        SceneObject& holder = wheel->wheelModel->Object();
        // The car's own parts are hidden, not destroyed. This comes before the new copy is added,
        // which would otherwise be hidden with them.
        for (SceneObject* child : holder.Children()) {
            child->SetActive(false);
        }
        SceneObject& copy = Instantiate(*model, {.parent = &holder, .active = true});
        copy.GetTransform().SetLocalPosition({});
        copy.GetTransform().SetLocalRotation(math::Identity);
        // A wheel at positive local x is mirrored by negating the x scale, so (1, 1, 1) becomes
        // (-1, 1, 1) and the rim's outer face points outwards on both sides.
        if (wheel->GetTransform().LocalPosition().x > 0.0f) {
            Vec3 scale = copy.GetTransform().LocalScale();
            scale.x = -scale.x;
            copy.GetTransform().SetLocalScale(scale);
        }
        _spawnedWheels.emplace_back(&copy);
        // The collider takes the model's size, so the wheel rolls on the radius that is seen.
        if (applyRadius) {
            wheel->WheelCollider().radius = radius;
        }
    }
}

} // namespace tolvane
