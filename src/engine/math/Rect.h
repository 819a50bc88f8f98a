/*
 * Keeps a corner and a size, and works out the other corner, the centre and the overlaps from
 * them.
 */
#pragma once

#include "engine/math/Math.h"

namespace tolvane {

/// An axis-aligned rectangle, by its lowest corner and its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect FromMinMax(const Vec2& min, const Vec2& max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    static Rect FromCenter(const Vec2& center, const Vec2& size) {
        return FromMinMax(center - size * 0.5f, center + size * 0.5f);
    }

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return Min() + Size() * 0.5f; }
    bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }

    // The low edges belong to the rectangle and the high ones do not, so neighbours sharing an
    // edge never both contain a point.
    bool Contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& other) const { return !Intersection(other).IsEmpty(); }
    Rect Intersection(const Rect& other) const {
        const Vec2 min = glm::max(Min(), other.Min());
        // The high corner is held at or above the low one, so rectangles apart give size zero:
        // spans 0 to 2 and 5 to 6 give 5 to 5.
        return FromMinMax(min, glm::max(min, glm::min(Max(), other.Max())));
    }
    /// Larger by the margin on every side; a negative margin shrinks it.
    Rect Expanded(float margin) const { return FromMinMax(Min() - margin, Max() + margin); }

    bool operator==(const Rect&) const = default;
};

} // namespace tolvane
