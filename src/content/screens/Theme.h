#pragma once

#include "engine/math/Color.h"

/// The colours and measures that every screen shares. Lengths are canvas units: a screen is at least 1920 by 1080.
namespace tolvane::theme {

inline constexpr Color Gold = Color::Hex(0xFBC30C); // money, and the main action of a screen
inline constexpr Color Green = Color::Hex(0x3DD673);
inline constexpr Color Red = Color::Hex(0xF5504E);
inline constexpr Color Blue = Color::Hex(0x35B4FF);
inline constexpr Color Orange = Color::Hex(0xFF8A2B);

inline constexpr Color Text = Color::White;
inline constexpr Color Muted = Color::Hex(0xA6B0C3); // secondary text
inline constexpr Color Ink = Color::Hex(0x17130A);   // text on gold

inline constexpr Color Night = Color::Hex(0x0A0D14);
inline constexpr Color Panel = Color::Hex(0x131824, 0.86f);
inline constexpr Color Sheet = Color::Hex(0x1F2738);         // a modal card
inline constexpr Color Raised = Color::Hex(0x323C52, 0.94f); // buttons and tiles
inline constexpr Color Sunken = Color::Hex(0x05070C, 0.55f); // tracks and fields
inline constexpr Color Hairline = Color::White.WithAlpha(0.13f);
inline constexpr Color Shadow = Color::Black.WithAlpha(0.45f);

inline constexpr float Margin = 48.0f; // between the edge of the screen and what stands at it
inline constexpr float Gap = 20.0f;
inline constexpr float Padding = 32.0f;
inline constexpr float PanelRadius = 26.0f;
inline constexpr float ControlRadius = 18.0f;
inline constexpr float ControlHeight = 84.0f;
inline constexpr float CloseOverhang = 22.0f; // how far a card's close button stands out over its top right corner

/// The bottom centre of every screen is left free for the ad banner, this much of it.
inline constexpr float BannerWidth = 760.0f;
inline constexpr float BannerHeight = 130.0f;
/// How far down from the top the driving HUD's map, goals and gold counter reach: what the city shows at the top middle
/// stands below it, since on narrow screens they leave no room between them.
inline constexpr float HudTopRow = 250.0f;

/// Canvas orders over the screens (0): ad banners, the popups, which are modal and so dim the banner with the rest, ad
/// rectangles, then the black fade that hides the whole game. A rectangle is shown only by the screen or popup in
/// front, as a part of it, so no popup's dimmer lies over it. The toasts, popups and blocker of the runtime UI (1000)
/// and a full-screen ad stand over them all.
inline constexpr int AdViewsSortOrder = 500;
inline constexpr int PopupSortOrder = 550;
inline constexpr int AdRectangleSortOrder = 575;
inline constexpr int FadeSortOrder = 600;

} // namespace tolvane::theme
