#pragma once

/// What stands on which layer. Game code finds things by fixed masks, so the numbers matter: it takes 0, 10 and 15 for
/// ground, 11 and 16 for cars that occupy a place, and 0, 6, 7, 9 and 17 for what blocks one.
namespace tolvane::GameLayers {

inline constexpr int Default = 0;
inline constexpr int IgnoredByRays = 2;
inline constexpr int Building = 6;
inline constexpr int Obstacle = 7; // walls, poles, trees
inline constexpr int Prop = 9;     // loose things and debris
inline constexpr int Road = 10;
inline constexpr int Vehicle = 11;
inline constexpr int Wheel = 12;
inline constexpr int DetachablePart = 13;
inline constexpr int Character = 14;
inline constexpr int Terrain = 15;
inline constexpr int Traffic = 16;
inline constexpr int LevelPiece = 17;
inline constexpr int Coin = 18; // gold coins, which cameras cull by distance
/// Triggers in the shape of leaves, which touch nothing: only the chase camera's casts, which ask for them, find them,
/// so that it keeps in front of a crown or a bush as it does in front of a wall.
inline constexpr int Foliage = 19;

/// Names the layers and says which of them collide.
void Configure();

} // namespace tolvane::GameLayers
