#pragma once

#include "engine/math/Color.h"

#include <memory>
#include <string_view>

namespace tolvane {

class Mesh;
class Texture;

/// A ring of light on the ground with a shaft over it that fades upwards: what marks a place to drive to, so that it
/// can be found from a few streets away. Coins and event zones share it, each in its own size and colour.
namespace GroundGlow {

/// The ring's picture, white on clear: a rim, an optional dashed inner ring and a faint pool inside. Radii are
/// fractions of the picture's half size.
struct RingLook {
    float rimRadius = 0.86f;
    float rimWidth = 0.05f;
    float pool = 0.22f; // brightness of the pool
    int dashes = 0;     // of the inner ring; none without
    float dashRadius = 0.74f;
    float dashWidth = 0.02f;
};

/// The ring quad and the shaft, both mapped to the ring's picture: the shaft takes a bright spot of its rim, dimmed
/// from `footShade` at its foot to black at its top by its vertex colours.
struct Shape {
    float ringHalfSize = 1.9f; // m
    float rimU = 0.93f;        // where in the picture the shaft takes its light
    int segments = 16;
    float top = 9.0f; // m
    float footRadius = 0.55f;
    float topRadius = 0.35f;
    float footShade = 0.16f;
};

/// Shared under `path`: the first call builds it.
std::shared_ptr<Texture> RingTexture(std::string_view path, const RingLook& look);
std::shared_ptr<Mesh> RingAndShaft(std::string_view path, const Shape& shape);

} // namespace GroundGlow
} // namespace tolvane
