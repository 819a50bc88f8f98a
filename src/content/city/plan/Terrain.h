#pragma once

#include "content/city/plan/Compass.h"

#include <span>
#include <vector>

namespace tolvane {

struct Road;

/// The hills and beaches around the city's plain: heights on a grid whose lines are close only where the hill road is.
///
/// A cell is split from its south-west to its north-east corner, in the mesh as in `HeightAt`.
class Terrain {
public:
    Terrain() = default;
    /// The hills are cut and filled to carry the road.
    explicit Terrain(const Road& hillRoad);

    float HeightAt(const Vec2& point) const;

    int Columns() const { return static_cast<int>(_xs.size()) - 1; }
    int Rows() const { return static_cast<int>(_zs.size()) - 1; }
    Vec3 Corner(int column, int row) const { return {_xs[column], _heights[row * _xs.size() + column], _zs[row]}; }
    /// False for the cells of the plain and of the harbour basin, which are built otherwise.
    bool HasCell(int column, int row) const;

    /// How far a point lies beyond the shore of the plain; negative inland.
    static float Offshore(const Vec2& point);

private:
    std::vector<float> _xs;
    std::vector<float> _zs;
    std::vector<float> _heights;
};

} // namespace tolvane
