/*
 * Holds the colours that the city's models share, and maps a ground cover to its colour. All of it
 * is constexpr, so it can be used in other constants.
 */
#pragma once

#include "content/city/plan/Scenery.h"
#include "engine/math/Color.h"

#include <array>

/// The colours that the city's parts share.
namespace tolvane::palette {

inline constexpr Color Ivory = Color::Hex(0xF0EADC);
inline constexpr Color Stone = Color::Hex(0xD2C6B0);
inline constexpr Color Concrete = Color::Hex(0xBDB8AE);
inline constexpr Color Steel = Color::Hex(0x8C949C);
inline constexpr Color Iron = Color::Hex(0x39424A);
inline constexpr Color Timber = Color::Hex(0x9A6A42);
inline constexpr Color Bark = Color::Hex(0x6B5140);
inline constexpr Color Coral = Color::Hex(0xD2503A);
inline constexpr Color Teal = Color::Hex(0x2B8C90);
inline constexpr Color Navy = Color::Hex(0x27405E);
inline constexpr Color Amber = Color::Hex(0xEDB230);
inline constexpr Color Copper = Color::Hex(0x5FA08C);
inline constexpr Color WhiteLine = Color::Hex(0xDEDCD4);
inline constexpr Color YellowLine = Color::Hex(0xE3B23C);
inline constexpr Color Sea = Color::Hex(0x17677F);
inline constexpr Color Shallows = Color::Hex(0x3FA9A8);

// Callers pick by position: the Ferris wheel takes the first four, the grandstand the first three,
// and an aeroplane uses its variant. Reordering recolours them, and shortening the list can leave
// a variant without an entry.
inline constexpr std::array Accents{Coral, Teal, Amber, Color::Hex(0x3A6EB0), Color::Hex(0x5B9A4E), Ivory};

constexpr Color Of(Cover cover) {
    // Indexed by the value of Cover, so the order has to match it.
    constexpr std::array<std::uint32_t, 6> Covers{0x60656F, 0xA2A4A6, 0xC2BBB0, 0x7A9A56, 0xA58C70, 0xE6D0A0};
    return Color::Hex(Covers[static_cast<int>(cover)]);
}

} // namespace tolvane::palette
