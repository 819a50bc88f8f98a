#pragma once

#include "engine/math/Color.h"

#include <optional>

namespace tolvane {

/// Two tints that multiply an image's colour, from one side of it to the other.
struct LinearGradient {
    Color from = Color::White;
    Color to = Color::White;
    Vec2 direction{0.0f, -1.0f}; // from the top down
};

/// Four tints that multiply the colour of each glyph.
struct CornerGradient {
    Color topLeft = Color::White;
    Color topRight = Color::White;
    Color bottomLeft = Color::White;
    Color bottomRight = Color::White;
};

/// The form of an image, computed for each pixel and so sharp at any size. Lengths are canvas units. The outline and
/// the glow fade with the alpha of the image's colour.
struct BoxLook {
    static constexpr float Round = 1e6f; // a corner radius that makes a circle or a pill

    float cornerRadius = 0.0f;
    float ringWidth = 0.0f;    // above 0 the shape is hollow, and this thick
    float outlineWidth = 0.0f; // inside the edge
    Color outlineColor = Color::Clear;
    float glowSize = 0.0f; // outside the edge; a dark glow is a soft shadow
    Color glowColor = Color::Clear;
    float glowDrop = 0.0f; // 0: even all round; 1: fading to nothing at the top
    std::optional<LinearGradient> gradient;
};

/// What is drawn around and into glyphs. Lengths are ems.
struct GlyphLook {
    float outlineWidth = 0.0f; // outside the glyph; at most 0.12
    Color outlineColor = Color::Black;
    Color shadowColor = Color::Clear;
    Vec2 shadowOffset{0.0f, -0.05f};
    std::optional<CornerGradient> gradient;
};

enum class FillMethod { Horizontal, Vertical, Radial };

/// How much of an image is shown.
struct ImageFill {
    float amount = 1.0f;
    FillMethod method = FillMethod::Horizontal;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool isClockwise = true;
    float arcStart = 0.0f; // degrees from the origin to where a radial fill begins; 45 with an arc of 270 is a dial
    float arc = 360.0f;    // degrees of a full radial fill
};

} // namespace tolvane
