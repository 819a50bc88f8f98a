#pragma once

#include "engine/math/Bounds.h"

#include <span>
#include <vector>

namespace tolvane {

class View;

/// A small picture of how far away the occluders' boxes are, made on the CPU from the frame's own view, for telling
/// what they surely hide.
///
/// Each cell keeps the farthest depth that the boxes reach within it, and only where one box covers the whole cell, so
/// that a drawable whose nearest point lies beyond that in every cell that it touches cannot show. Edges, the gaps
/// between boxes and anything nearer than the near plane count as open.
class OccluderDepth {
public:
    static constexpr int Width = 256; // cells across the view; the rows follow its shape

    /// Starts anew from that view. A view that is not a perspective one is left empty, and nothing hides from it.
    void Begin(const View& view, float aspect);
    /// Boxes in the space that the matrix moves into the world.
    void Draw(std::span<const Bounds> boxes, const Mat4& model);
    void End();
    /// Whether the boxes drawn hide all of the world's box from that view.
    bool Hides(const Bounds& bounds) const;

    int Height() const { return _height; }
    /// In metres along the view's axis; infinite where nothing covers the cell.
    float DepthAt(int column, int row) const { return _depth[row * Width + column]; }

private:
    static constexpr int Tile = 8; // cells a side of the coarse picture's cells

    struct Corner {
        float x, y; // in cells, from the bottom left
        float w;    // the depth, in metres
    };

    void DrawBox(const Bounds& box, const Vec3& eye);
    void DrawFace(std::span<const Vec3, 4> corners);
    void Fill(std::span<const Corner> polygon);
    void Summarise();
    Corner Project(const Vec4& clip) const;

    const View* _view = nullptr;
    Mat4 _toClip{1.0f};    // from the world
    Mat4 _boxToClip{1.0f}; // from the space of the boxes being drawn
    bool _enabled = false;
    int _height = 0;
    std::vector<float> _depth;
    std::vector<float> _tileDepth; // the farthest of each tile's cells
};

} // namespace tolvane
