#pragma once

#include <memory>

namespace tolvane {

class ObjectTemplate;

/// The city's gold coin: a spinning, glowing coin over a ring of light, with a burst that flies to the HUD's gold
/// counter when it is taken and a countdown over it while it is away.
namespace CoinModel {

inline constexpr float Radius = 0.75f;      // m, of the coin itself
inline constexpr float Height = 1.35f;      // m from the ground to the coin's centre
inline constexpr float PickupRadius = 1.9f; // m, of the trigger around the coin

/// A new template whose root carries the Gold; its meshes and materials are shared.
std::shared_ptr<ObjectTemplate> Template();

} // namespace CoinModel
} // namespace tolvane
