#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Pose.h"

#include <array>

namespace tolvane {

/// What a camera sees at one moment. It needs no GL context.
class View {
public:
    View(const Pose& pose, const Mat4& projection);

    /// The same view as a level mirror at that height shows it, flipped left to right so that fronts stay fronts.
    View MirroredAt(float height) const;

    const Vec3& Eye() const { return _pose.position; }
    const Pose& EyePose() const { return _pose; }
    const Mat4& ViewProjection() const { return _viewProjection; }
    bool IsPerspective() const { return _projection[3][3] == 0.0f; }

    /// May also be true for a box that lies just off a corner of the view.
    bool Sees(const Bounds& box) const;
    /// To the nearest point of the box; 0 inside it.
    float DistanceTo(const Bounds& box) const { return glm::distance(Eye(), box.ClosestPoint(Eye())); }
    /// To the nearest point of the box, along the forward axis.
    float DepthOf(const Bounds& box) const;

private:
    Pose _pose;
    Mat4 _projection;
    Mat4 _viewProjection;
    std::array<Vec4, 6> _planes; // facing inwards
};

} // namespace tolvane
