#pragma once

#include "content/city/art/CityGeometry.h"

#include <array>
#include <memory>

namespace tolvane {

class Material;

/// The material of each layer, with its texture painted.
class CityMaterials {
public:
    CityMaterials();

    const std::shared_ptr<Material>& operator[](CityLayer layer) const { return _materials[static_cast<int>(layer)]; }

private:
    std::array<std::shared_ptr<Material>, CityLayerCount> _materials;
};

} // namespace tolvane
