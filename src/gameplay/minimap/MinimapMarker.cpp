/*
 * Registers the marker with the `MinimapManager` by raw pointer while it is enabled, takes it out
 * on disabling, and sets its whole look in one call.
 */
#include "gameplay/minimap/MinimapMarker.h"

#include "gameplay/minimap/MinimapManager.h"

namespace tolvane {

void MinimapMarker::Configure(SpritePtr newIcon, Vec2 newSize, const Color& newColor, bool clamp, bool upright) {
    icon = std::move(newIcon);
    size = newSize;
    color = newColor;
    clampToEdge = clamp;
    keepUpright = upright;
}

void MinimapMarker::OnEnable() {
    MinimapManager::RegisterMarker(this);
}

void MinimapMarker::OnDisable() {
    MinimapManager::UnregisterMarker(this);
}

} // namespace tolvane
