/*
 * Hooks the hood view's free joint to its car at the start; without a car it removes the joint and
 * the body. A joint that is already connected stays as it is.
 */
#include "vehicles/physics/Vexo_HoodCamera.h"

#include "engine/async/Wait.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

void Vexo_HoodCamera::OnStart() {
    auto* joint = Object().GetComponent<Joint>();
    if (!joint || joint->ConnectedBody()) {
        return;
    }
    if (Vexo_CarControllerV4* car = CarController()) {
        joint->Connect(&car->Rigid());
        return;
    }
    joint->Destroy();
    if (auto* body = Object().GetComponent<RigidBody>()) {
        body->Destroy();
    }
}

Task<> Vexo_HoodCamera::FixShake() {
    if (const Ref<RigidBody> body = Object().GetComponent<RigidBody>()) {
        body->interpolate = false;
        co_await NextPhysicsStep(body->Lifetime());
        // Interpolation ends up on even if it was off before.
        body->interpolate = true;
    }
}

} // namespace tolvane
