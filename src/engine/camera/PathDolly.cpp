#include "engine/camera/PathDolly.h"

#include "engine/scene/Transform.h"

#include <glm/gtx/spline.hpp>

namespace tolvane {

Pose PathDolly::Place(const VirtualCamera& /*camera*/, const Pose& current, float /*deltaTime*/) {
    if (points.empty()) {
        return current;
    }
    const int last = static_cast<int>(points.size()) - 1;
    const auto point = [&](int index) {
        // Beyond its ends the path goes straight on, so the camera is already moving when a shot begins.
        const int inside = math::Clamp(index, 0, last);
        return 2.0f * points[inside] - points[math::Clamp(2 * inside - index, 0, last)];
    };
    const float along = math::Clamp01(position) * static_cast<float>(last);
    const int start = math::FloorToInt(along);
    const Vec3 local = glm::catmullRom(point(start - 1), point(start), point(start + 1), point(start + 2),
                                       along - static_cast<float>(start));

    const Transform* parent = GetTransform().Parent();
    return {parent ? parent->TransformPoint(local) : local, current.rotation};
}

} // namespace tolvane
