/*
 * Works out a width by mode and derives the height from it.
 */
#include "engine/canvas/AspectFitter.h"

#include <algorithm>

namespace tolvane {

Vec2 AspectFitter::FittedSize(Vec2 size, Vec2 parentSize) const {
    if (aspect <= 0.0f) {
        return size;
    }
    float width = size.x;
    if (mode == Mode::FitInParent) {
        // A 200 by 100 parent with aspect 1 gives 100 here, and 200 for CoverParent.
        width = std::min(parentSize.x, parentSize.y * aspect);
    } else if (mode == Mode::CoverParent) {
        width = std::max(parentSize.x, parentSize.y * aspect);
    }
    return {width, width / aspect};
}

} // namespace tolvane
