/*
 * Gives an object a Canvas with its own sort order, and destroys that Canvas when the order ends.
 */
#include "ui/runtime/SortOverride.h"

#include "engine/canvas/Canvas.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

void SortOverride::Apply(SceneObject& object, SortOrder order) {
    if (order != NoSortOrder) {
        _sortCanvas = object.GetOrAddComponent<Canvas>();
        _sortCanvas->overrideSorting = true;
        _sortCanvas->sortOrder = order;
    }
}

void SortOverride::Remove() {
    // The member is emptied first, so a repeated call does nothing.
    if (const Ref<Canvas> canvas = std::exchange(_sortCanvas, {})) {
        canvas->DestroyNow();
    }
}

} // namespace tolvane
