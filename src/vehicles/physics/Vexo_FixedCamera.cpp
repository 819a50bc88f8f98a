/*
 * Holds a roadside camera that follows the player's car through the camera rig. Each late frame it
 * measures the distance, finds a new place once that passes maxDistance, then sets the rig's field
 * of view and turns towards the car.
 */
#include "vehicles/physics/Vexo_FixedCamera.h"

#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

void Vexo_FixedCamera::ChangePosition(Vexo_CarControllerV4& car) {
    const Pose body = car.GetTransform().GetPose();
    Random& random = Random::Shared();
    const Vec3 direction = math::AngleAxis(random.Range(-15.0f, 15.0f), body.Up()) * body.Forward();
    const Ray ray{body.position + body.Up() * random.Range(0.5f, 2.5f), direction};

    // With maxDistance 50 the open place is 45 m out, which leaves some room before the next move.
    // A wall at 20 m gives 18 m instead.
    const float reach = 0.9f * maxDistance;
    const auto wall = Physics::CastRay(ray, reach, {.ignoredBody = &car.Rigid()});
    GetTransform().SetPosition(ray.origin + direction * (wall ? 0.9f * wall->distance : reach));
    GetTransform().LookAt(body.position);
}

void Vexo_FixedCamera::OnLateFrame() {
    Vexo_Camera* rig = Vexo_Camera::Instance();
    if (!canTrackNow || !rig || !rig->cameraTarget.playerVehicle) {
        return;
    }
    Vexo_CarControllerV4& car = *rig->cameraTarget.playerVehicle;
    const Pose body = car.GetTransform().GetPose();
    distance = glm::distance(GetTransform().Position(), body.position);
    if (distance > maxDistance) {
        ChangePosition(car);
    }
    // At 20 m of 50 the factor is 0.6, so the view narrows from 60 to 36. It reaches minimumFOV at
    // two thirds of maxDistance.
    const float widest = distance <= maxDistance / 10.0f ? 70.0f : maximumFOV;
    rig->targetFieldOfView = math::Lerp(widest, minimumFOV, 1.5f * distance / maxDistance);
    GetTransform().LookAt(body.TransformPoint({0.0f, 0.5f, 1.0f}));
}

} // namespace tolvane
