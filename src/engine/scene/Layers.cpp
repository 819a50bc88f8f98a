/*
 * Keeps the layers' names in a table indexed by layer number, and turns names back into numbers
 * and masks.
 */
#include "engine/scene/Layers.h"

#include "engine/core/GameStatic.h"

#include <algorithm>
#include <array>
#include <string>

namespace tolvane::Layers {
namespace {

GameStatic<std::array<std::string, Count>> layerNames{{"Default"}};

} // namespace

void SetName(int layer, std::string_view name) {
    // Throws for a number outside 0 to 31; -1 turns into a huge index and throws as well.
    layerNames->at(static_cast<std::size_t>(layer)) = name;
}

std::string_view Name(int layer) {
    return layerNames->at(static_cast<std::size_t>(layer));
}

std::optional<int> Find(std::string_view name) {
    const auto found = std::ranges::find(*layerNames, name);
    // An empty name would otherwise match the first unnamed layer. Of equal names, the lowest
    // layer wins.
    if (name.empty() || found == layerNames->end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - layerNames->begin());
}

LayerMask Mask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (const std::string_view name : names) {
        mask |= Bit(Find(name).value_or(-1));
    }
    return mask;
}

} // namespace tolvane::Layers
