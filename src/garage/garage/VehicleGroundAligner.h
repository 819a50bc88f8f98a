#pragma once

#include "engine/physics/Physics.h"

namespace tolvane {

class Transform;
class Vexo_CarControllerV4;
class Vexo_WheelCollider;

/// How a car that was just placed is put onto the ground below its wheels.
struct VehicleGroundingSettings {
    LayerMask groundMask = Layers::All;
    /// Each ray starts this far above its wheel.
    float rayStartHeight = 5.0f; // m
    /// The reach below the wheel; a ray is rayStartHeight + rayMaxDistance long.
    float rayMaxDistance = 30.0f; // m
    /// For a wheel without a collider of its own, or one whose radius is not above 0.
    float fallbackWheelRadius = 0.35f; // m
    /// An extra gap between the bottoms of the wheels and the ground.
    float groundClearance = 0.0f; // m
    /// Tilts the car to the plane of its four contact points first.
    bool alignToSlope = false;
};

/// Stands a car on the ground below its four wheels: optionally tilted to the slope, then moved straight up or down so
/// that the wheel that needs the largest lift rests on the ground. Main thread only.
class VehicleGroundAligner {
public:
    /// Whether the car was moved onto the ground. Every failure is logged and leaves the car where it was.
    static bool Align(Transform* root, const Vexo_CarControllerV4* controller,
                      const VehicleGroundingSettings* settings);

private:
    static void AlignToSlope(Transform& root, const Vexo_WheelCollider& frontLeft, const Vexo_WheelCollider& frontRight,
                             const Vexo_WheelCollider& rearLeft, const Vexo_WheelCollider& rearRight,
                             const VehicleGroundingSettings& settings);
    static bool SampleWheel(const Transform& root, const Vexo_WheelCollider& wheel,
                            const VehicleGroundingSettings& settings, float& maxLift);
    static bool CastGround(const Transform& root, const Vec3& wheelPosition, const VehicleGroundingSettings& settings,
                           CastHit& hit);
    static Vec3 NewellNormal(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
    static Vec3 NewellEdge(const Vec3& current, const Vec3& next);
};

} // namespace tolvane
