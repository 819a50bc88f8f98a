/*
 * Computes the height of the land and sea bed around the city's level plain. The constructor lays
 * out uneven grid lines and samples a height at each crossing: zero on the plain, elsewhere
 * noise-based hills or sea bed, reshaped near the hill road. After that, queries read only the
 * stored grid, blending the corners of one triangle, so detail finer than a cell is lost. The road
 * must have its final points before construction, as later changes to it have no effect here.
 */
#include "content/city/plan/Terrain.h"

#include "content/city/plan/CityExtent.h"
#include "content/city/plan/RoadNetwork.h"
#include "content/modelling/Noise.h"

#include <algorithm>

namespace tolvane {
namespace {

constexpr float RoadBed = 0.3f;     // m that the ground lies below the hill road
constexpr float LevelReach = 17.0f; // m from its centre line: every cell that it touches is level with it
constexpr float BlendReach = 60.0f;

/// Lines up to `end`, `step` apart.
struct Run {
    float end;
    float step;
};

// Each run continues from the last line. From -1284 to -804 in steps of 48 gives ten cells; a step
// that would overshoot is cut to land exactly on `end`. Steps must be positive.
std::vector<float> GridLines(float start, std::initializer_list<Run> runs) {
    std::vector<float> lines{start};
    for (const Run& run : runs) {
        while (lines.back() < run.end) {
            lines.push_back(std::min(lines.back() + run.step, run.end));
        }
    }
    return lines;
}

float Ease(float from, float to, float value) {
    return math::SmoothStep(0.0f, 1.0f, math::InverseLerp(from, to, value));
}

float BeyondPlain(const Vec2& point) {
    // The smaller distance is zero inside either rectangle, so the two count as one level area.
    return std::min(DistanceOutside(city::Plain, point), DistanceOutside(city::RunwayCutting, point));
}

float NaturalHeight(const Vec2& point) {
    const float offshore = Terrain::Offshore(point);
    if (offshore > 0.0f) {
        // A gentle beach down to the water, then steep, so that a car in the sea soon counts as fallen.
        const float beach = 16.0f + 10.0f * noise::Smooth(point / 70.0f, 3);
        return offshore < 30.0f ? city::SeaLevel * offshore / beach : -9.0f;
    }
    const float beyond = BeyondPlain(point);
    const float hills = 44.0f * Ease(-20.0f, 250.0f, beyond) * (0.45f + 1.1f * noise::Fractal(point / 190.0f, 3, 1));
    // Folds the noise into crests: 1 where it is 0.5, falling to 0 at 0 and 1. Squaring below
    // narrows them, as 0.5 becomes 0.25.
    const float ridges = 1.0f - std::abs(2.0f * noise::Fractal(point / 330.0f, 3, 2) - 1.0f);
    const float mountains = 165.0f * Ease(270.0f, 600.0f, beyond) * ridges * ridges;
    // The last two factors bring the land down to zero at the plain's edge and at the shore, where
    // it meets level ground and the beach.
    return (hills + mountains) * Ease(0.0f, 24.0f, beyond) * Ease(0.0f, 190.0f, -offshore);
}

float GradedHeight(const Vec2& point, const Road& road) {
    float nearest = math::Infinity;
    float weights = 0.0f;
    float weighted = 0.0f;
    float level = 0.0f;
    for (std::size_t i = 1; i < road.points.size(); ++i) {
        const Vec3& from = road.points[i - 1].position;
        const Vec3& to = road.points[i].position;
        // Only the segment's start is tested, and the extra 10 m allows for its length. Longer
        // segments could be skipped while still within reach.
        if (std::abs(from.x - point.x) > BlendReach + 10.0f || std::abs(from.z - point.y) > BlendReach + 10.0f ||
            road.points[i - 1].footing == Footing::Ground) {
            continue;
        }
        const Vec2 step = OnMap(to - from);
        const Vec3 foot = math::Lerp(from, to, glm::dot(point - OnMap(from), step) / math::LengthSquared(step));
        const float distance = glm::distance(OnMap(foot), point);
        // Falls with the fourth power: 1 on the line, 1/16 a metre away. The added 1 prevents
        // division by zero.
        const float weight = math::Square(math::Square(1.0f / (1.0f + distance)));
        weights += weight;
        weighted += weight * foot.y;
        if (distance < nearest) {
            nearest = distance;
            level = foot.y;
        }
    }
    // Also catches the case of no segment in reach, where `weights` is zero and the division below
    // would fail.
    if (nearest >= BlendReach) {
        return NaturalHeight(point);
    }
    const float away = Ease(LevelReach, BlendReach, nearest);
    // `level` jumps where another stretch becomes the nearest, as between two bends, so farther
    // out the weighted mean takes over. Up to 17 m away, a road at 20 m gives 19.7.
    const float bed = math::Lerp(level, weighted / weights, 4.0f * away) - RoadBed;
    return math::Lerp(bed, NaturalHeight(point), away);
}

int CellOf(const std::vector<float>& lines, float value) {
    return static_cast<int>(std::upper_bound(lines.begin() + 1, lines.end() - 1, value) - lines.begin()) - 1;
}

} // namespace

Terrain::Terrain(const Road& hillRoad)
    : _xs(GridLines(-2100.0f, {{-1284.0f, 816.0f},
                               {-804.0f, 48.0f},
                               {-612.0f, 32.0f},
                               {-324.0f, 36.0f},
                               {276.0f, 12.0f},
                               {420.0f, 36.0f},
                               {564.0f, 36.0f},
                               {570.0f, 6.0f},
                               {600.0f, 15.0f}})),
      _zs(GridLines(-576.0f, {{-546.0f, 15.0f},
                              {-540.0f, 6.0f},
                              {396.0f, 36.0f},
                              {648.0f, 12.0f},
                              {792.0f, 36.0f},
                              {1128.0f, 48.0f},
                              {2100.0f, 972.0f}})) {
    for (const float z : _zs) {
        for (const float x : _xs) {
            _heights.push_back(BeyondPlain({x, z}) > 0.0f ? GradedHeight({x, z}, hillRoad) : 0.0f);
        }
    }
}

float Terrain::HeightAt(const Vec2& point) const {
    const int column = CellOf(_xs, point.x);
    const int row = CellOf(_zs, point.y);
    const float east = math::InverseLerp(_xs[column], _xs[column + 1], point.x);
    const float north = math::InverseLerp(_zs[row], _zs[row + 1], point.y);
    const float first = Corner(column, row).y;
    // The south-east corner below the diagonal, the north-west one above it. With heights 0, 4 and
    // 10, a point at east 0.75 and north 0.25 gets 3 + 1.5 = 4.5.
    const float middle = (east > north ? Corner(column + 1, row) : Corner(column, row + 1)).y;
    const float last = Corner(column + 1, row + 1).y;
    return first + (middle - first) * std::max(east, north) + (last - middle) * std::min(east, north);
}

bool Terrain::HasCell(int column, int row) const {
    // The middle decides for the whole cell, because corners on the plain's edge belong to cells
    // on both sides.
    const Vec2 center = OnMap(Corner(column, row) + Corner(column + 1, row + 1)) * 0.5f;
    const bool isBasin = center.y < city::Plain.y && center.x > city::QuayWest && center.x < city::QuayEast;
    return BeyondPlain(center) > 0.0f && !isBasin;
}

float Terrain::Offshore(const Vec2& point) {
    // The sea lies east and south. The larger value counts, not the true distance: 3 m east and 4
    // m south of the corner gives 4.
    return std::max(point.x - city::Plain.Max().x, city::Plain.y - point.y);
}

} // namespace tolvane
