#pragma once

#include "engine/math/Math.h"

#include <vector>

namespace tolvane {

/// A field of heights, and what covers it. It reaches from its object's origin along +X and +Z.
struct TerrainData {
    /// The weight of each covering layer over the whole terrain.
    struct Cover {
        int width = 0;  // texels along X
        int height = 0; // along Z
        int layers = 0;
        std::vector<float> weights; // at (z * width + x) * layers + layer

        /// The heaviest layer of the nearest texel, the first of equals; 0 when there is none.
        int DominantLayer(int x, int z) const;
    };

    Vec2 size{1.0f}; // m along X and Z
    int columns = 0; // heights along X
    int rows = 0;
    std::vector<float> heights; // m, at row * columns + column
    Cover cover;
};

} // namespace tolvane
