/*
 * Grows, tests and moves an axis-aligned box held as two corners. The empty box has min at
 * +infinity and max at -infinity, so Include needs no special case and adding an empty box changes
 * nothing. Center, Size and Transformed check for it first, as arithmetic on those infinities
 * gives NaN or infinite results.
 */
#pragma once

#include "engine/math/Math.h"

namespace tolvane {

/// An axis-aligned box. It starts empty, so that the first Include sets it.
struct Bounds {
    Vec3 min{math::Infinity};
    Vec3 max{-math::Infinity};

    static Bounds FromCenter(const Vec3& center, const Vec3& size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }

    bool IsEmpty() const { return min.x > max.x; }
    Vec3 Center() const { return IsEmpty() ? math::Zero : (min + max) * 0.5f; }
    Vec3 Size() const { return IsEmpty() ? math::Zero : max - min; }
    Vec3 Extents() const { return Size() * 0.5f; }

    void Include(const Vec3& point) { Include(Bounds{point, point}); }
    void Include(const Bounds& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }

    bool Contains(const Vec3& point) const { return Overlaps({point, point}); }
    bool Overlaps(const Bounds& other) const {
        // Touching faces count, so Contains accepts a point on the surface.
        return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::lessThanEqual(other.min, max));
    }
    Vec3 ClosestPoint(const Vec3& point) const { return glm::clamp(point, min, max); }
    Bounds Expanded(float margin) const { return {min - margin, max + margin}; }

    /// The box around this one after the matrix has moved it.
    Bounds Transformed(const Mat4& matrix) const {
        // Absolute axes keep the size positive: 2 by 1 turned 90 degrees about z becomes 1 by 2.
        const Mat3 reach(glm::abs(Vec3(matrix[0])), glm::abs(Vec3(matrix[1])), glm::abs(Vec3(matrix[2])));
        return IsEmpty() ? *this : FromCenter(math::TransformPoint(matrix, Center()), reach * Size());
    }
};

} // namespace tolvane
