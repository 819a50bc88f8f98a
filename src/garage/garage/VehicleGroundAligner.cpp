/*
 * Puts a placed car onto the ground by casting rays down at its four wheels. `Align` checks its
 * input, lets `AlignToSlope` tilt the car if asked, then has `SampleWheel` work out the lift of
 * each wheel and moves the root by the largest. Both steps find the ground through `CastGround`,
 * which fills one shared hit buffer, so a result is copied out before the next cast.
 */
#include "garage/garage/VehicleGroundAligner.h"

#include "engine/core/GameStatic.h"
#include "engine/physics/CastWheel.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

#include <array>
#include <limits>

namespace tolvane {
namespace {

/// Shared by every call, so that casting allocates nothing; hits beyond it are not seen.
GameStatic<std::array<CastHit, 16>> HitBuffer;

// The root itself counts as within, so a collider placed directly on it is skipped as well.
bool IsWithin(const Transform& transform, const Transform& root) {
    for (const Transform* at = &transform; at; at = at->Parent()) {
        if (at == &root) {
            return true;
        }
    }
    return false;
}

Vec3 WheelPosition(const Vexo_WheelCollider& wheel) {
    return wheel.GetTransform().Position();
}

} // namespace

bool VehicleGroundAligner::Align(Transform* root, const Vexo_CarControllerV4* controller,
                                 const VehicleGroundingSettings* settings) {
    if (!root || !controller || !settings) {
        Log::Error("[VehicleGroundAligner] Missing root, controller, or settings; cannot ground vehicle.");
        return false;
    }
    const Vexo_WheelCollider* const frontLeft = controller->FrontLeftWheelCollider.Get();
    const Vexo_WheelCollider* const frontRight = controller->FrontRightWheelCollider.Get();
    const Vexo_WheelCollider* const rearLeft = controller->RearLeftWheelCollider.Get();
    const Vexo_WheelCollider* const rearRight = controller->RearRightWheelCollider.Get();
    if (!frontLeft || !frontRight || !rearLeft || !rearRight) {
        Log::Error("[VehicleGroundAligner] {} is missing one or more wheel colliders; cannot ground vehicle.",
                   root->Name());
        return false;
    }
    // Tilting comes before the lifts are measured because it moves the wheels; lifts taken earlier
    // would belong to the old pose.
    if (settings->alignToSlope) {
        AlignToSlope(*root, *frontLeft, *frontRight, *rearLeft, *rearRight, *settings);
    }
    // Starts at minus infinity and not 0, so that a car above the ground can be lowered. Lifts of
    // -0.8, -0.7, -0.8 and -0.9 give -0.7: one wheel touches and none sinks in.
    float maxLift = -std::numeric_limits<float>::infinity();
    bool grounded = false;
    for (const Vexo_WheelCollider* wheel : {frontLeft, frontRight, rearLeft, rearRight}) {
        // `|=` evaluates the call even when a wheel has already found ground, so every wheel adds
        // its lift. One hit is enough to go on.
        grounded |= SampleWheel(*root, *wheel, *settings, maxLift);
    }
    if (!grounded) {
        Log::Error("[VehicleGroundAligner] No ground found under any wheel of {}. Check the groundMask / ray distance. "
                   "Vehicle left at spawn pose.",
                   root->Name());
        return false;
    }
    root->SetPosition(root->Position() + math::Up * maxLift);
    return true;
}

void VehicleGroundAligner::AlignToSlope(Transform& root, const Vexo_WheelCollider& frontLeft,
                                        const Vexo_WheelCollider& frontRight, const Vexo_WheelCollider& rearLeft,
                                        const Vexo_WheelCollider& rearRight, const VehicleGroundingSettings& settings) {
    CastHit fl;
    CastHit fr;
    CastHit rl;
    CastHit rr;
    // A plane needs all four contacts here; if one is missing, the car keeps its rotation and is
    // still lifted by the caller.
    if (!CastGround(root, WheelPosition(frontLeft), settings, fl) ||
        !CastGround(root, WheelPosition(frontRight), settings, fr) ||
        !CastGround(root, WheelPosition(rearLeft), settings, rl) ||
        !CastGround(root, WheelPosition(rearRight), settings, rr)) {
        return;
    }
    // Around the car, so that the normal of the quad points up.
    Vec3 normal = NewellNormal(fl.point, fr.point, rr.point, rl.point);
    // The normal's length is twice the area of the quad, so this stops at contacts that lie almost
    // on one line, whose normal couldn't be normalized reliably.
    if (glm::dot(normal, normal) < 1e-6f) {
        return;
    }
    normal = math::Normalized(normal);
    if (glm::dot(normal, math::Up) < 0.0f) {
        normal = -normal;
    }
    // Applied in front of the present rotation, as a turn in the world that takes the car's up to
    // the normal by the shortest way, so the heading is disturbed as little as possible.
    root.SetRotation(math::FromToRotation(root.Up(), normal) * root.Rotation());
}

bool VehicleGroundAligner::SampleWheel(const Transform& root, const Vexo_WheelCollider& wheel,
                                       const VehicleGroundingSettings& settings, float& maxLift) {
    const Vec3 position = WheelPosition(wheel);
    CastHit hit;
    if (!CastGround(root, position, settings, hit)) {
        return false;
    }
    const CastWheel* const collider = wheel.Object().GetComponent<CastWheel>();
    const float radius = collider && collider->radius > 0.0f ? collider->radius : settings.fallbackWheelRadius;
    // The height that the wheel's centre should have, less the one it has. With a radius of 0.35,
    // ground at 0.2, no clearance and the centre at 1.0, the lift is -0.45.
    const float need = radius + hit.point.y + settings.groundClearance - position.y;
    maxLift = std::max(maxLift, need);
    return true;
}

bool VehicleGroundAligner::CastGround(const Transform& root, const Vec3& wheelPosition,
                                      const VehicleGroundingSettings& settings, CastHit& hit) {
    hit = {};
    // Starting above the wheel also finds ground that the wheel is sunk into. The start height is
    // added to the length, so with the defaults a ray of 35 m reaches 30 m below the wheel.
    const Ray ray{wheelPosition + math::Up * settings.rayStartHeight, math::Down};
    const auto hits = Physics::CastRayAll(ray, settings.rayStartHeight + settings.rayMaxDistance, *HitBuffer,
                                          {.layers = settings.groundMask, .triggers = false});
    bool found = false;
    for (const CastHit& candidate : hits) {
        // The ray begins above the car's wheels and may pass through its own body, which must not
        // be taken for ground.
        if (!candidate.collider || IsWithin(candidate.collider->GetTransform(), root)) {
            continue;
        }
        if (!found || candidate.distance < hit.distance) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

// Adds one term per edge around the closed loop, which gives a balanced normal even when the four
// points don't share a plane. A flat 2 by 2 square in the order used above gives (0, 8, 0).
Vec3 VehicleGroundAligner::NewellNormal(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    return NewellEdge(a, b) + NewellEdge(b, c) + NewellEdge(c, d) + NewellEdge(d, a);
}

Vec3 VehicleGroundAligner::NewellEdge(const Vec3& current, const Vec3& next) {
    return {(current.y - next.y) * (current.z + next.z), (current.z - next.z) * (current.x + next.x),
            (current.x - next.x) * (current.y + next.y)};
}

} // namespace tolvane
