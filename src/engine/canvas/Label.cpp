#include "engine/canvas/Label.h"

#include "engine/canvas/Painter.h"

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
    Invalidate();
    return _style;
}

const TextLayout& Label::Layout() const {
    if (const Vec2 box = GetRect().Size(); _cache.box != box) {
        _cache.layout.Set(_text, _style, box);
        _cache.box = box;
    }
    return _cache.layout;
}

float Label::PreferredLength(Axis axis) const {
    const auto measure = [this](float width) {
        _cache.layout.Set(_text, _style, {width, TextLayout::Unbounded});
        _cache.box.reset();
        return _cache.layout.Size();
    };
    if (axis == Axis::Vertical && _style.wraps) {
        const float width = GetRect().Length(Axis::Horizontal);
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
    _cache.box.reset();
    _cache.unwrappedSize.reset();
    _cache.wrappedSize.reset();
    GetRect().InvalidateLayout();
}

} // namespace tolvane
