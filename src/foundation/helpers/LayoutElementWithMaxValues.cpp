#include "foundation/helpers/LayoutElementWithMaxValues.h"

#include <algorithm>

namespace tolvane {

float LayoutElementWithMaxValues::PreferredLength(Axis axis) const {
    const bool horizontal = axis == Axis::Horizontal;
    if (_ignoreOnGettingPreferedSize || !(horizontal ? useMaxWidth : useMaxHeight)) {
        return LayoutHint::PreferredLength(axis);
    }
    _ignoreOnGettingPreferedSize = true;
    const float measured = layout::PreferredLength(GetRect(), axis);
    _ignoreOnGettingPreferedSize = false;
    return std::min(measured, horizontal ? maxWidth : maxHeight);
}

} // namespace tolvane
