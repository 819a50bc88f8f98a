/*
 * Converts colours between hex text, hue-saturation-value and linear light. Parse reads back what
 * ToHex writes, with alpha set to 1. The two HSV functions share a hue circle of six sectors, with
 * red at 0, green at 1/3 and blue at 2/3.
 */
#include "engine/math/Color.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace tolvane {

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    // "F80" has one digit per channel; lengths such as 5 or 7 fail the next test.
    const std::size_t digits = text.size() <= 4 ? 1 : 2;
    if (text.size() != 3 * digits && text.size() != 4 * digits) {
        return std::nullopt;
    }
    std::array channels{0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i * digits < text.size(); ++i) {
        const char* first = text.data() + i * digits;
        unsigned value = 0;
        // Parsing stops at the first character that is not a hex digit, so the end pointer exposes
        // "1G".
        if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) {
            return std::nullopt;
        }
        // "8" and "88" agree: 8/15 equals 136/255.
        channels[i] = static_cast<float>(value) / (digits == 1 ? 15.0f : 255.0f);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color Color::FromHsv(float hue, float saturation, float value) {
    const auto channel = [&](float phase) {
        const float sector = math::Repeat(phase + hue * 6.0f, 6.0f);
        return value * (1.0f - saturation * math::Clamp01(std::min(sector, 4.0f - sector)));
    };
    return {channel(5.0f), channel(3.0f), channel(1.0f)};
}

Vec3 Color::ToHsv() const {
    const float value = std::max({r, g, b});
    const float chroma = value - std::min({r, g, b});
    // Greys have no hue, and would divide by zero below.
    if (chroma <= 0.0f || value <= 0.0f) {
        return {0.0f, 0.0f, value};
    }
    // Can be negative: (1, 0, 0.5) gives -0.5, which Repeat turns into hue 0.917.
    const float sector = value == r ? (g - b) / chroma : value == g ? 2.0f + (b - r) / chroma : 4.0f + (r - g) / chroma;
    return {math::Repeat(sector / 6.0f, 1.0f), chroma / value, value};
}

std::string Color::ToHex() const {
    const Color32 bytes = *this;
    return fmt::format("{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b);
}

Vec4 Color::Linear() const {
    const auto decode = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return {decode(r), decode(g), decode(b), a};
}

} // namespace tolvane
