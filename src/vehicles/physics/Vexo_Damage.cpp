#include "vehicles/physics/Vexo_Damage.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

void Vexo_Damage::Initialize(Vexo_CarControllerV4& car) {
    carController = car;
    initialized = true;
}

void Vexo_Damage::OnCollision(const Collision& collision) {
    if (!carController || !initialized || !carController->useDamage || collision.contacts.empty() ||
        !Layers::Contains(damageFilter, collision.collider->Object().Layer())) {
        return;
    }
    const float massFactor = collision.body ? collision.body->mass / 1000.0f : 1.0f;
    if (glm::length(collision.impulse) / 10000.0f * massFactor < minimumCollisionImpulse) {
        return;
    }
    repairNow = repaired = deformed = false;
    deformingNow = true;
    contactPoint = math::Zero;
    for (const ContactPoint& contact : collision.contacts) {
        contactPoint += contact.point / static_cast<float>(collision.contacts.size());
    }
}

void Vexo_Damage::UpdateRepair() {
    if (!carController || !initialized || repaired || !repairNow) {
        return;
    }
    for (const Ref<Vexo_WheelCollider>& wheel : carController->AllWheelColliders()) {
        wheel->Inflate();
    }
    carController->ESPBroken = false;
    repaired = true;
    repairNow = false;
}

void Vexo_Damage::UpdateDamage() {
    if (carController && initialized && deformingNow && !deformed) {
        deformed = true;
        deformingNow = false;
    }
}

void Vexo_Damage::Cleanup() {
    repairNow = deformingNow = initialized = false;
    repaired = deformed = true;
    contactPoint = math::Zero;
    carController = nullptr;
}

} // namespace tolvane
