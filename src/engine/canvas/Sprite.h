#pragma once

#include "engine/canvas/Font.h"
#include "engine/math/Rect.h"

#include <memory>
#include <string_view>

namespace tolvane {

class Texture;
struct Sprite;

using SpritePtr = std::shared_ptr<const Sprite>;

/// What a `CanvasImage` shows: an icon, or a region of a texture.
struct Sprite {
    /// A Material Design icon by its name in version 1.6 of the font ("play", "flag-checkered", "settings"); the same
    /// sprite for the same name. Icons are white, square and sharp at any size. An unknown name throws.
    static SpritePtr Icon(std::string_view name);
    static SpritePtr FromTexture(std::shared_ptr<Texture> texture);

    /// In canvas units: a texel each, or 64 for an icon.
    Vec2 NativeSize() const;

    GlyphId icon = 0;
    std::shared_ptr<Texture> texture;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    float border = 0.0f; // texels along each edge that a sliced image does not stretch
};

} // namespace tolvane
