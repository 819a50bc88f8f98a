/*
 * Keeps a text's glyphs and measured sizes in a cache that is filled on demand. `SetText` and
 * `EditStyle` empty it, while `Layout` and `PreferredLength` first call `FollowScale`, which drops
 * whatever was set at another size. Both work in the same `TextLayout`, so measuring costs the
 * next `Layout` a new setting.
 */
#include "engine/canvas/Label.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Painter.h"

#include <algorithm>

namespace tolvane {

std::string Label::PlainText() const {
    return _style.readsTags ? TextLayout::StripTags(_text) : _text;
}

void Label::SetText(std::string_view text) {
    if (text != _text) {
        _text = text;
        Invalidate();
    }
}

TextStyle& Label::EditStyle() {
    // This runs before the caller writes to the style, and nothing notices later writes, so the
    // reference must not be kept for them.
    Invalidate();
    return _style;
}

float Label::SmallestSize() const {
    const Canvas* outermost = nullptr;
    for (const CanvasRect* rect = &GetRect(); rect; rect = rect->ParentRect()) {
        // The last canvas met on the way up wins, which is the outermost.
        outermost = rect->GetCompanions().canvas ? rect->GetCompanions().canvas : outermost;
    }
    if (!outermost || outermost->space != Canvas::Space::Screen) {
        return 0.0f;
    }
    // At a scale factor of 0.5, 8 pixels take 16 units. The lower bound keeps a scale of 0 from
    // dividing by zero.
    return MinimumPixels / std::max(outermost->ScaleFactor(), 0.001f);
}

TextStyle Label::ShownStyle() const {
    TextStyle style = _style;
    style.size = _cache.size;
    style.smallestSize = _cache.smallest;
    return style;
}

bool Label::FollowScale() const {
    const float smallest = SmallestSize();
    const float size = std::max(_style.size, smallest);
    // `Invalidate` sets the size to -1, which never matches here, as `size` is at least 0.
    if (_cache.size == size && _cache.smallest == smallest) {
        return false;
    }
    _cache.box.reset();
    _cache.unwrappedSize.reset();
    _cache.wrappedSize.reset();
    _cache.size = size;
    _cache.smallest = smallest;
    return true;
}

void Label::FollowScreenScale() {
    if (FollowScale()) {
        GetRect().InvalidateLayout();
    }
}

const TextLayout& Label::Layout() const {
    FollowScale();
    if (const Vec2 box = GetRect().Size(); _cache.box != box) {
        _cache.layout.Set(_text, ShownStyle(), box);
        _cache.box = box;
    }
    return _cache.layout;
}

float Label::PreferredLength(Axis axis) const {
    FollowScale();
    const auto measure = [this](float width) {
        _cache.layout.Set(_text, ShownStyle(), {width, TextLayout::Unbounded});
        // The layout now holds glyphs set for measuring, so its box must be forgotten or `Layout`
        // would hand them out.
        _cache.box.reset();
        return _cache.layout.Size();
    };
    if (axis == Axis::Vertical && _style.wraps) {
        const float width = GetRect().Length(Axis::Horizontal);
        // A wrapped height holds for one width only, so that width is kept in `x` as the key.
        if (!_cache.wrappedSize || _cache.wrappedSize->x != width) {
            _cache.wrappedSize = Vec2(width, measure(width).y);
        }
        return _cache.wrappedSize->y;
    }
    if (!_cache.unwrappedSize) {
        _cache.unwrappedSize = measure(TextLayout::Unbounded);
    }
    return (*_cache.unwrappedSize)[static_cast<int>(axis)];
}

void Label::Draw(Painter& painter, const Color& shownColor) const {
    const Rect box = GetRect().LocalRect();
    painter.DrawText(Layout(), {box.x, box.Max().y}, shownColor, look);
}

void Label::Invalidate() {
    _cache.size = -1.0f;
    _cache.box.reset();
    _cache.unwrappedSize.reset();
    _cache.wrappedSize.reset();
    GetRect().InvalidateLayout();
}

} // namespace tolvane
