/*
 * Puts a prop on its configured layer and its body to sleep; a collision impulse of 100 N s or
 * more schedules its removal.
 */
#include "vehicles/physics/Vexo_Prop.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_Settings.h"

namespace tolvane {
namespace {

constexpr float HardBlow = 100.0f; // N s

} // namespace

void Vexo_Prop::Reset() {
    MoveToPropLayer();
    for (Collider* collider : Object().GetComponentsInChildren<Collider>(Include::Inactive)) {
        // Or-ing adds the wheel layer and keeps whatever the collider already excluded.
        collider->excludedLayers |= Layers::Mask({Settings().WheelColliderLayer});
    }
}

void Vexo_Prop::OnEnable() {
    MoveToPropLayer();
    if (auto* body = Object().GetComponent<RigidBody>()) {
        body->Sleep();
    }
}

void Vexo_Prop::OnCollisionEnter(const Collision& collision) {
    if (destroyAfterCollision > 0.0f && glm::length(collision.impulse) >= HardBlow) {
        Object().Destroy(destroyAfterCollision);
    }
}

void Vexo_Prop::MoveToPropLayer() {
    if (Settings().setLayers && !Settings().PropLayer.empty()) {
        // A layer name that is not found leaves the object on its present layer.
        Object().SetLayer(Layers::Find(Settings().PropLayer).value_or(Object().Layer()));
    }
}

} // namespace tolvane
