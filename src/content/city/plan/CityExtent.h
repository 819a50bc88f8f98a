#pragma once

#include "engine/math/Rect.h"

/// The few measures that the whole city hangs on, in metres.
namespace tolvane::city {

inline constexpr float BlockPitch = 90.0f;
inline constexpr int GridReach = 3; // streets on each side of the two avenues
inline constexpr float GridEdge = BlockPitch * GridReach;

inline constexpr float RingReach = 360.0f; // from the city's centre to the ring road's centre line
inline constexpr float RingHeight = 7.5f;
inline constexpr float RampFoot = 450.0f; // where the avenues come down again outside the ring

inline constexpr float KerbHeight = 0.1f;
inline constexpr float PavementWidth = 5.0f;
inline constexpr float SeaLevel = -2.0f;

/// Level land at height 0. Hills rise north and west of it; the sea lies south and east.
inline constexpr Rect Plain{-612.0f, -540.0f, 1176.0f, 936.0f};
/// The same level, reaching north into the hills for the runway.
inline constexpr Rect RunwayCutting{420.0f, 396.0f, 144.0f, 192.0f};
inline constexpr Rect Runway{488.0f, -480.0f, 44.0f, 1040.0f};
/// Between these the south shore is a quay instead of a beach.
inline constexpr float QuayWest = -60.0f;
inline constexpr float QuayEast = 384.0f;
/// Unseen walls stand in the hills this far north and west of the centre.
inline constexpr float FenceReach = 790.0f;

/// The minimap image is a square of this size around the origin.
inline constexpr float MapSize = 1440.0f;

} // namespace tolvane::city
