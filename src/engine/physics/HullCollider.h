#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace tolvane {

/// The smallest convex solid around some points, such as a mesh's positions. Fewer corners are quicker.
class HullCollider final : public Collider {
public:
    std::vector<Vec3> points;

private:
    sim::Shape BuildShape(const Vec3& scale) const override;
};

} // namespace tolvane
