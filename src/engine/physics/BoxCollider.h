#pragma once

#include "engine/physics/Collider.h"

namespace tolvane {

/// The cheapest collider, at any size.
class BoxCollider final : public Collider {
public:
    Vec3 center;
    Vec3 size{1.0f};

private:
    sim::Shape BuildShape(const Vec3& scale) const override;
};

} // namespace tolvane
