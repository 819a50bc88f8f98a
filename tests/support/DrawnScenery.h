#pragma once

#include "engine/math/Bounds.h"

#include <vector>

namespace tolvane {

class SceneObject;

/// The opaque triangles that the cameras draw within a box of the world, gathered once, to tell whether anything drawn
/// stands between two points. Unlike a physics cast it also sees what has no collider, such as a tree's crown, and
/// it does not see what is solid but never drawn.
///
/// It is a snapshot: it knows nothing that moves or appears after it was made.
class DrawnScenery {
public:
    /// Every enabled mesh renderer in the scene whose bounds reach into `area`, except those on or below `excluded`.
    explicit DrawnScenery(const Bounds& area, const SceneObject* excluded = nullptr);

    /// Whether a triangle lies on the segment, between its ends.
    bool Blocks(const Vec3& from, const Vec3& to) const;
    int TriangleCount() const { return static_cast<int>(_triangles.size()); }

private:
    struct Triangle {
        Vec3 a, b, c;
    };
    static constexpr float CellSize = 2.0f; // m

    void Add(const Triangle& triangle);
    void Gather(const SceneObject& object, const SceneObject* excluded);
    int CellIndex(int column, int row) const { return row * _columns + column; }
    int ColumnOf(float x) const;
    int RowOf(float z) const;

    Bounds _area;
    int _columns = 0;
    int _rows = 0;
    std::vector<Triangle> _triangles;
    std::vector<std::vector<int>> _cells; // indices into _triangles
};

} // namespace tolvane
