/*
 * Picks how an image is painted from what its sprite holds: a plain box without a sprite, an icon
 * when the sprite has no texture, and otherwise a picture.
 */
#include "engine/canvas/CanvasImage.h"

#include "engine/canvas/Painter.h"

#include <algorithm>

namespace tolvane {

void CanvasImage::SetFillAmount(float amount) {
    // NaN fails the comparison and so becomes 0.
    fill.amount = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

std::shared_ptr<Texture> CanvasImage::GetTexture() const {
    return sprite ? sprite->texture : nullptr;
}

void CanvasImage::SetTexture(std::shared_ptr<Texture> texture) {
    sprite = texture ? Sprite::FromTexture(std::move(texture)) : nullptr;
}

void CanvasImage::SetNativeSize() {
    if (sprite) {
        GetRect().SetLength(Axis::Horizontal, sprite->NativeSize().x);
        GetRect().SetLength(Axis::Vertical, sprite->NativeSize().y);
    }
}

void CanvasImage::Draw(Painter& painter, const Color& shownColor) const {
    Rect box = GetRect().LocalRect();
    // Other types ignore `fill`, so an amount left at 0 does not hide them.
    const ImageFill shown = type == ImageType::Filled ? fill : ImageFill{};
    if (box.IsEmpty() || shown.amount <= 0.0f) {
        return;
    }
    if (!sprite) {
        painter.DrawBox(box, shownColor, look, shown);
        return;
    }
    if (!sprite->texture) {
        painter.DrawIcon(box, shownColor, look, shown, sprite->icon);
        return;
    }
    const Vec2 native = sprite->NativeSize();
    if (preserveAspect) {
        // A 200 by 100 picture in a 100 by 100 box is scaled by 0.5 and shown centred at 100 by
        // 50.
        box = Rect::FromCenter(box.Center(), native * std::min(box.width / native.x, box.height / native.y));
    }
    const float border = type == ImageType::Sliced ? sprite->border : 0.0f;
    // The border is passed twice, as a length and as a share of the texture: 10 of a native width
    // of 100 is 0.1 when the uv is 1 wide.
    painter.DrawPicture(box, shownColor, look, shown,
                        {sprite->texture.get(), sprite->uv, border, border * sprite->uv.Size() / native});
}

} // namespace tolvane
