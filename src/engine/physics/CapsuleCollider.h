#pragma once

#include "engine/physics/Collider.h"

namespace tolvane {

/// Stands along its object's Y axis.
class CapsuleCollider final : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f; // from tip to tip

private:
    sim::Shape BuildShape(const Vec3& scale) const override;
};

} // namespace tolvane
