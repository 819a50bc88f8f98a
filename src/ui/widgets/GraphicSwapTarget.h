#pragma once

#include "engine/canvas/CanvasImage.h"

namespace tolvane {

/// Flags.
enum class ChangeStyle { None = 0, Sprite = 1, Color = 2 };

constexpr ChangeStyle operator|(ChangeStyle a, ChangeStyle b) {
    return static_cast<ChangeStyle>(static_cast<int>(a) | static_cast<int>(b));
}

/// What the two kinds of swap have in common. Sprites change only on an image, and only to a sprite that is set.
struct GraphicSwap {
    Ref<Visual> graphic;
    Color normalColor = Color::White;
    SpritePtr normalSprite;
    bool animateColor = false;
    float colorAnimDuration = 0.2f; // s
    bool animateSprite = false;
    float spriteAnimDuration = 0.2f; // s
};

/// What changes when a `ButtonWidget` is selected.
struct GraphicSwapTarget : GraphicSwap {
    ChangeStyle changeStyle = ChangeStyle::None;
    Color selectedColor = Color::White;
    SpritePtr selectedSprite;

    bool Changes(ChangeStyle what) const { return (changeStyle | what) == changeStyle; }
};

/// What changes when a `ButtonWidget` is made non-interactive.
struct DisabledGraphicSwapTarget : GraphicSwap {
    Color disabledColor = Color::Gray;
    SpritePtr disabledSprite;
};

} // namespace tolvane
