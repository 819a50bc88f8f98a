/*
 * Builds the light of an indoor showroom and turns the sun's two angles into a direction.
 */
#include "engine/render/Atmosphere.h"

namespace tolvane {

Atmosphere Atmosphere::Showroom() {
    Atmosphere room{
        .sunHeading = 35.0f,
        .sunElevation = 72.0f,
        .sunColor = Color::Hex(0xFFF8F0),
        .sunIntensity = 0.75f,
        .skyLight = Color::Hex(0xA4A8B4),
        .groundLight = Color::Hex(0x6A6C74),
        .fillLight = 0.6f,
        .zenith = Color::Hex(0x4A4E58),
        .horizon = Color::Hex(0x5C6270),
        .fogColor = Color::Hex(0x0B0D12),
        .sunwardFogColor = Color::Hex(0x0B0D12),
        .fogStart = 12.0f,
        .fogEnd = 70.0f,
        .indoors = true,
    };
    for (const float x : {-3.6f, -1.2f, 1.2f, 3.6f}) {
        room.strips.push_back({.from = {x, 4.6f, -6.0f}, .to = {x, 4.6f, 6.0f}, .width = 0.45f});
    }
    const std::array<Vec3, 4> corners{{{-9, 2.6f, -9}, {9, 2.6f, -9}, {9, 2.6f, 9}, {-9, 2.6f, 9}}};
    // Each pass lights one wall, and the modulo leads from the last corner back to the first. A
    // strip covers 10 to 90 percent of its wall: the first runs from x = -7.2 to 7.2, 1.8 short of
    // either corner.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec3& next = corners[(i + 1) % corners.size()];
        room.strips.push_back({.from = math::Lerp(corners[i], next, 0.1f),
                               .to = math::Lerp(corners[i], next, 0.9f),
                               .color = Color::Hex(0xDCE8FF),
                               .intensity = 5.0f});
    }
    return room;
}

// Elevations below 10 count as 10, so a sun set to 5 stands no lower.
Vec3 Atmosphere::ToSun() const {
    return math::Euler(-math::Clamp(sunElevation, 10.0f, 90.0f), sunHeading, 0.0f) * math::Forward;
}

} // namespace tolvane
