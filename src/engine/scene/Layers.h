#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace tolvane {

/// One bit a layer.
using LayerMask = std::uint32_t;

/// The 32 layers that sort objects for collisions, casts and culling. The game gives them their names.
namespace Layers {

inline constexpr int Count = 32;
inline constexpr int Default = 0;
inline constexpr LayerMask All = ~LayerMask{0};

constexpr LayerMask Bit(int layer) {
    return layer >= 0 && layer < Count ? LayerMask{1} << layer : 0;
}
constexpr bool Contains(LayerMask mask, int layer) {
    return (mask & Bit(layer)) != 0;
}

void SetName(int layer, std::string_view name);
std::string_view Name(int layer);
std::optional<int> Find(std::string_view name);
/// Unknown names add nothing.
LayerMask Mask(std::initializer_list<std::string_view> names);

} // namespace Layers
} // namespace tolvane
