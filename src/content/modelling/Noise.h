#pragma once

#include "engine/math/Math.h"

#include <cstdint>

/// Repeatable noise for textures and terrain. Every result lies in 0..1 and depends on the arguments alone.
namespace tolvane::noise {

float White(int x, int y, std::uint32_t seed = 0);
/// Smooth, with features one unit across. With a `period` it repeats after that many units on both axes.
float Smooth(Vec2 point, std::uint32_t seed = 0, int period = 0);
/// `octaves` layers of smooth noise, each twice as fine and half as strong as the last.
float Fractal(Vec2 point, int octaves, std::uint32_t seed = 0, int period = 0);

} // namespace tolvane::noise
