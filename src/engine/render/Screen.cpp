#include "engine/render/Screen.h"

namespace tolvane::Screen {

namespace {

IVec2 currentSize{1280, 720};

} // namespace

IVec2 Size() {
    return currentSize;
}

void SetSize(IVec2 size) {
    currentSize = glm::max(size, 1);
}

} // namespace tolvane::Screen
