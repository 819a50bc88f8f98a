#pragma once

#include "engine/canvas/Looks.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Visual.h"

namespace tolvane {

enum class ImageType {
    Simple,
    Sliced, ///< keeps its corners, and the border of a texture, at any size
    Filled, ///< shows as much as `fill` says
};

/// A box, an icon or a texture. Without a sprite it is a box in its colour, shaped by its look.
class CanvasImage final : public Visual {
public:
    SpritePtr sprite;
    BoxLook look;
    ImageType type = ImageType::Simple;
    ImageFill fill;
    bool preserveAspect = false; // of a texture; icons always do

    float FillAmount() const { return fill.amount; }
    /// Clamps to 0..1.
    void SetFillAmount(float amount);

    /// The sprite's texture, if it has one.
    std::shared_ptr<Texture> GetTexture() const;
    /// Shows all of a texture, or with null no sprite.
    void SetTexture(std::shared_ptr<Texture> texture);

    /// Gives the rectangle the sprite's own size.
    void SetNativeSize();

    void Draw(Painter& painter, const Color& shownColor) const override;
};

} // namespace tolvane
