#pragma once

#include "engine/math/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

/// An sRGB colour with straight alpha, each channel nominally 0..1. The renderer converts to linear light.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    /// From 0xRRGGBB.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFF) / 255.0f; };
        return {channel(16), channel(8), channel(0), alpha};
    }
    /// Reads RGB, RGBA, RRGGBB or RRGGBBAA, with or without a leading '#'.
    static std::optional<Color> Parse(std::string_view text);
    /// Hue, saturation and value are all 0..1.
    static Color FromHsv(float hue, float saturation, float value);

    Vec3 ToHsv() const;
    /// Six upper-case digits, without '#'.
    std::string ToHex() const;
    Vec4 ToVec4() const { return {r, g, b, a}; }
    /// In linear light; alpha is kept.
    Vec4 Linear() const;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Brighter or darker; unlike `*`, alpha is kept.
    constexpr Color Shaded(float factor) const { return {r * factor, g * factor, b * factor, a}; }

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }

    static const Color White, Black, Clear, Gray, Red, Green, Blue;
};

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f};

/// A colour in four bytes, as vertices and pixels hold it. Converts to and from Color by itself.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color32(const Color& color) : Color32(Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)) {}

    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;

private:
    static constexpr std::uint8_t Byte(float channel) {
        return channel > 0.0f ? static_cast<std::uint8_t>(math::Clamp01(channel) * 255.0f + 0.5f) : 0;
    }
};

namespace math {

constexpr Color Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

} // namespace math
} // namespace tolvane
