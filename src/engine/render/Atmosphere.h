#pragma once

#include "engine/math/Color.h"

#include <vector>

namespace tolvane {

/// The light of a scene: sun, sky and fog, or the lamps of a room. The defaults are a late afternoon in the open.
/// Changing one repaints the sky and the static shadows, so it is not for animating.
struct Atmosphere {
    /// A tube of light that is seen only in reflections; the scene draws its own model of it.
    struct LightStrip {
        Vec3 from;
        Vec3 to;
        float width = 0.3f; // m
        Color color = Color::White;
        float intensity = 7.0f; // at most 8

        bool operator==(const LightStrip&) const = default;
    };
    static constexpr int MaxStrips = 24;

    /// A dark room around the origin, lit from above and by strips along its ceiling and walls.
    static Atmosphere Showroom();

    /// The unit vector that points at the sun.
    Vec3 ToSun() const;

    float sunHeading = 238.0f;  // degrees of yaw; +Z is north
    float sunElevation = 28.0f; // degrees, at least 10
    Color sunColor = Color::Hex(0xFFEACA);
    float sunIntensity = 1.7f;

    Color skyLight = Color::Hex(0xB4C0D6);    // on surfaces that face up
    Color groundLight = Color::Hex(0xACA298); // on surfaces that face down
    float fillLight = 0.1f; // from the camera, on paint and other glossy things only, so that a backlit car still reads

    Color zenith = Color::Hex(0x3878CE);
    Color horizon = Color::Hex(0xC0DEF4);
    float cloudCover = 0.45f;

    // The fog's colours are what the screen shows, looking away from the sun and towards it.
    Color fogColor = Color::Hex(0xC3D2E2);
    Color sunwardFogColor = Color::Hex(0xFAE2C0);
    float fogStart = 50.0f; // m
    float fogEnd = 1500.0f; // m, or the camera's far clip when that is nearer

    /// Indoors the background is the fog's colour, the sun is only a key light that static things do not block, and
    /// reflections show `zenith` and `horizon` as ceiling and walls, with the strips.
    bool indoors = false;
    Vec3 roomCenter{0.0f, 0.8f, 0.0f}; // where reflections are right
    std::vector<LightStrip> strips;

    bool operator==(const Atmosphere&) const = default;
};

} // namespace tolvane
