#pragma once

#include "engine/math/Rect.h"
#include "foundation/singletons/SingletonComponent.h"

#include <map>
#include <string>

namespace tolvane {

/// Labelled boxes over the screen rectangles where MRECs of each ad unit would sit, for whoever places a new one.
/// The game registers none, so it never shows.
class MrecDebugOverlay final : public SingletonComponent<MrecDebugOverlay> {
public:
    /// In screen pixels from the top left. Ignored for an empty unit; the first one makes the overlay.
    static void Set(std::string_view adUnitId, const Rect& screenRect);
    static void Clear(std::string_view adUnitId);

private:
    void Box(const std::string& adUnitId, const Rect& screenRect);
    void Remove(std::string_view adUnitId);

    std::map<std::string, Ref<SceneObject>, std::less<>> _boxes;
};

} // namespace tolvane
