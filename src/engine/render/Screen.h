#pragma once

#include "engine/math/Rect.h"

/// The window's drawable area in pixels, from the bottom left. Without a window it is 1280x720 until it is set.
namespace tolvane::Screen {

IVec2 Size();
inline int Width() {
    return Size().x;
}
inline int Height() {
    return Size().y;
}
inline float Aspect() {
    return static_cast<float>(Width()) / static_cast<float>(Height());
}

/// For the host and for tests. Each side is at least 1.
void SetSize(IVec2 size);

/// The most frames a second that the host shows; 0 leaves the pace to the display.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

/// A locked cursor is hidden and stays in the window.
bool IsCursorLocked();
void SetCursorLocked(bool locked);

} // namespace tolvane::Screen
