#pragma once

#include "engine/scene/Resources.h"
#include "foundation/singletons/SingletonComponent.h"

namespace tolvane {

/// Owns the city's map.
class MinimapManager final : public SingletonComponent<MinimapManager> {
public:
    /// Lets go of the baked map, if it is loaded.
    static void UnloadMapTexture() { Resources::Unload("MinimapBaked"); }
};

} // namespace tolvane
