#pragma once

#include "engine/core/Ref.h"

#include <cstdint>

namespace tolvane {

class Canvas;
class SceneObject;

/// A drawing order of something's own, among the canvases' sort orders.
using SortOrder = std::int16_t;
/// Drawn with the runtime canvas, by the order of siblings.
inline constexpr SortOrder NoSortOrder = -1;

/// The canvas that lifts one object out of the runtime canvas's order for as long as it is shown.
class SortOverride {
public:
    /// `NoSortOrder` changes nothing.
    void Apply(SceneObject& object, SortOrder order);
    /// At once, so that the object can be given a new order within the same frame.
    void Remove();

private:
    Ref<Canvas> _sortCanvas;
};

} // namespace tolvane
