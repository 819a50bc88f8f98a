/*
 * Works out the camera's pose from a centre that trails the follow target and from two limited
 * angles. The centre is kept from one Place to the next, and a ray from it backwards finds how far
 * out the camera can stand.
 */
#include "engine/camera/OrbitFollow.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace tolvane {

namespace {

constexpr float LagLeft = 0.01f;  // of the way, once the damping time has passed
constexpr float Clearance = 0.3f; // m between the camera and a wall

} // namespace

Pose OrbitFollow::Place(const VirtualCamera& camera, const Pose& current, float deltaTime) {
    if (!camera.follow) {
        return current;
    }
    const Vec3 target = camera.follow->Position();
    Vec3 lag = _center.value_or(target) - target;
    for (int axis = 0; axis < 3; ++axis) {
        // With a damping of 0.5 s, a frame of 0.25 s leaves 0.1 of the lag and a second one 0.01,
        // so the result does not depend on the frame rate.
        lag[axis] *= positionDamping[axis] > 0.0f ? std::pow(LagLeft, deltaTime / positionDamping[axis]) : 0.0f;
    }
    _center.emplace(target + lag);

    const Quat rotation = math::Euler(vertical.Limited(), horizontal.Limited(), 0.0f);
    const Ray outwards{*_center + targetOffset, rotation * math::Back};
    return {outwards.PointAt(FreeDistance(outwards)), rotation};
}

float OrbitFollow::FreeDistance(const Ray& fromCenter) const {
    if (obstacleLayers == 0 || radius <= 0.0f) {
        return radius;
    }
    const auto hit = Physics::CastSphere(fromCenter, Clearance, radius, {.layers = obstacleLayers});
    return hit ? hit->distance : radius;
}

void OrbitFollow::FollowJump(const Vec3& offset) {
    // Moving the centre by the same offset keeps the lag, so the camera does not sweep after the
    // target.
    if (_center) {
        *_center += offset;
    }
}

void OrbitFollow::OnDisable() {
    _center.reset();
}

} // namespace tolvane
