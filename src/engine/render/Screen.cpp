/*
 * Keeps the window's size, frame rate limit and cursor lock as state shared by the whole program.
 */
#include "engine/render/Screen.h"

#include "engine/core/GameStatic.h"

namespace tolvane::Screen {

namespace {

IVec2 currentSize{1280, 720};
GameStatic<int> targetFrameRate;
GameStatic<bool> cursorLocked;

} // namespace

IVec2 Size() {
    return currentSize;
}

void SetSize(IVec2 size) {
    // Clamps each side by itself: 1920x0 becomes 1920x1, which keeps Aspect from dividing by zero.
    currentSize = glm::max(size, 1);
}

int TargetFrameRate() {
    return *targetFrameRate;
}

void SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate = std::max(framesPerSecond, 0);
}

bool IsCursorLocked() {
    return *cursorLocked;
}

void SetCursorLocked(bool locked) {
    cursorLocked = locked;
}

} // namespace tolvane::Screen
