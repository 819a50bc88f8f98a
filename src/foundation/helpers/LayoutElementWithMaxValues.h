#pragma once

#include "engine/canvas/LayoutHint.h"

namespace tolvane {

/// Asks for the size that the other layout sources of its object measure, but for no more than a maximum. On an axis
/// without one it is a plain hint.
class LayoutElementWithMaxValues final : public LayoutHint {
public:
    float maxHeight = 0.0f;
    float maxWidth = 0.0f;
    bool useMaxWidth = false;
    bool useMaxHeight = false;

    float PreferredLength(Axis axis) const override;
    /// -1 while it measures, so that the content is heard in its place.
    int LayoutPriority() const override { return _ignoreOnGettingPreferedSize ? -1 : priority; }

private:
    mutable bool _ignoreOnGettingPreferedSize = false;
};

} // namespace tolvane
