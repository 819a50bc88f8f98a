#pragma once

#include "engine/physics/Collider.h"

namespace tolvane {

/// Scaled by the largest of its object's scales.
class SphereCollider final : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;

private:
    sim::Shape BuildShape(const Vec3& scale) const override;
};

} // namespace tolvane
