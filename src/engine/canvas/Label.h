#pragma once

#include "engine/canvas/Looks.h"
#include "engine/canvas/TextLayout.h"
#include "engine/canvas/Visual.h"

#include <iterator>
#include <string>

#include <fmt/format.h>

namespace tolvane {

/// A text. It is set into glyphs only when its words, style or rectangle have changed.
class Label final : public Visual {
public:
    /// No text on a screen is drawn smaller than this, however small the screen: below it, it is set larger.
    static constexpr float MinimumPixels = 8.0f; // an em

    GlyphLook look;

    const std::string& Text() const { return _text; }
    /// As the player reads it, without tags.
    std::string PlainText() const;
    /// Costs nothing when the text is the same, and allocates only when it is longer than all before it.
    void SetText(std::string_view text);
    /// `SetText` without a temporary string: `speed->Format("{} km/h", kmh)`.
    template <class... Args>
    void Format(fmt::format_string<Args...> format, Args&&... args) {
        fmt::memory_buffer buffer;
        fmt::format_to(std::back_inserter(buffer), format, std::forward<Args>(args)...);
        SetText({buffer.data(), buffer.size()});
    }

    const TextStyle& Style() const { return _style; }
    /// For changes made at once: `label->EditStyle().size = 40`.
    TextStyle& EditStyle();

    /// The glyphs as they lie in the rectangle.
    const TextLayout& Layout() const;

    /// After the screen's scale has changed: sets the text again when that changes the size that it is shown at.
    void FollowScreenScale();

    float PreferredLength(Axis axis) const override;
    void Draw(Painter& painter, const Color& shownColor) const override;

private:
    struct Cache {
        TextLayout layout;
        float size = -1.0f;      // the em that it is set at, in canvas units
        float smallest = 0.0f;   // the smallest em that a tag may set
        std::optional<Vec2> box; // that `layout` was set for
        std::optional<Vec2> unwrappedSize;
        std::optional<Vec2> wrappedSize; // the width asked for, and the height that it gave
    };

    /// The em in canvas units that the screen shows at `MinimumPixels`; 0 off the screen.
    float SmallestSize() const;
    /// The style as it is set: at the style's em, or larger where the screen would show that under `MinimumPixels`,
    /// and with no tag setting an em under that.
    TextStyle ShownStyle() const;
    /// Drops what was set at another size; true when it did.
    bool FollowScale() const;
    void Invalidate();

    std::string _text;
    TextStyle _style;
    mutable Transient<Cache> _cache;
};

} // namespace tolvane
