#include "engine/render/View.h"

namespace tolvane {

View::View(const Pose& pose, const Mat4& projection)
    : _pose(pose), _projection(projection), _viewProjection(projection * pose.Inverse().Matrix()) {
    const Mat4 rows = glm::transpose(_viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        _planes[axis * 2] = rows[3] + rows[axis];
        _planes[axis * 2 + 1] = rows[3] - rows[axis];
    }
}

View View::MirroredAt(float height) const {
    const Vec3 flip(1.0f, -1.0f, 1.0f);
    const Pose mirrored{Eye() * flip + math::Up * (2.0f * height),
                        math::LookRotation(_pose.Forward() * flip, _pose.Up() * flip)};
    // The mirrored camera stands upside down, and its picture is read back turned left to right: a lens that slides the
    // picture sideways slides the mirror's the other way.
    Mat4 projection = _projection;
    projection[2][0] = -projection[2][0];
    projection[3][0] = -projection[3][0];
    return {mirrored, projection};
}

float View::DepthOf(const Bounds& box) const {
    const Vec3 forward = _pose.Forward();
    return glm::dot(box.Center() - Eye(), forward) - glm::dot(box.Extents(), glm::abs(forward));
}

bool View::Sees(const Bounds& box) const {
    const Vec3 center = box.Center();
    const Vec3 extents = box.Extents();
    return !box.IsEmpty() && std::ranges::all_of(_planes, [&](const Vec4& plane) {
        const Vec3 normal(plane);
        return glm::dot(normal, center) + glm::dot(glm::abs(normal), extents) + plane.w >= 0.0f;
    });
}

} // namespace tolvane
