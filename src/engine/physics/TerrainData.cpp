/*
 * Picks the covering layer with the largest weight at one texel.
 */
#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <span>

namespace tolvane {

int TerrainData::Cover::DominantLayer(int x, int z) const {
    // Counted in 64 bits, as 20000 * 20000 * 8 weights would overflow an int.
    if (width <= 0 || height <= 0 || layers <= 0 || std::ssize(weights) < std::int64_t{width} * height * layers) {
        return 0;
    }
    // With width 4 and 3 layers, texel (1, 2) is number 9 and its weights start at 27.
    const auto texel = static_cast<std::size_t>(std::clamp(z, 0, height - 1) * width + std::clamp(x, 0, width - 1));
    const auto count = static_cast<std::size_t>(layers);
    const std::span here = std::span(weights).subspan(texel * count, count);
    return static_cast<int>(std::ranges::max_element(here) - here.begin());
}

} // namespace tolvane
