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

} // namespace tolvane::Screen
