#pragma once

#include "engine/canvas/Sprite.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace tolvane {

/// Puts an icon on the minimap at its object's place, for as long as it is enabled. Any object may carry one; the
/// `MinimapManager` places the icons, the `MinimapWidget` draws them.
class MinimapMarker final : public Component {
public:
    SpritePtr icon;
    Vec2 size{28.0f, 28.0f}; // widget pixels
    Color color = Color::White;
    bool clampToEdge = false; // true: it sticks to the rim when its place is off the map; false: it vanishes
    bool keepUpright = true;  // false: it turns with the map
    Color authoringColor{0.2f, 0.8f, 1.0f, 1.0f};

    void Configure(SpritePtr icon, Vec2 size, const Color& color, bool clampToEdge, bool keepUpright);

    const SpritePtr& Icon() const { return icon; }
    Vec2 Size() const { return size; }
    const Color& IconColor() const { return color; }
    bool ClampToEdge() const { return clampToEdge; }
    bool KeepUpright() const { return keepUpright; }

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace tolvane
