#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/TerrainData.h"

namespace tolvane {

/// Scenery made from a field of heights, whose surface differs from place to place. Leave it unturned and unscaled.
class TerrainCollider final : public Collider {
public:
    std::shared_ptr<const TerrainData> data;

private:
    sim::Shape BuildShape(const Vec3& scale) const override;
};

} // namespace tolvane
