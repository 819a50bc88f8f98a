/*
 * Builds the skin from a car's design in steps that depend on each other. A spline gives the half
 * width at each z, stations are set along that plan, a section of wall is raised at each station,
 * and a grid of quads closes the deck between their upper ends. The wall must come before the
 * deck, which reuses its top points by index. Wall and deck both ask DeckHeight, so they meet on
 * one surface. In the plan x points outwards and z towards the nose.
 */
#include "content/cars/BodyShape.h"

#include <algorithm>

namespace tolvane {
namespace {

enum Panel { Skirt, LowerWall, UpperWall, Deck, BulgeSide, BulgeTop };

float Share(int step, int steps) {
    return static_cast<float>(step) / static_cast<float>(steps);
}

Vec2 Bezier(Vec2 from, Vec2 control, Vec2 to, float t) {
    return glm::mix(glm::mix(from, control, t), glm::mix(control, to, t), t);
}

CarDesign::Wall Blend(const CarDesign::Wall& flank, const CarDesign::Wall& end, float t) {
    CarDesign::Wall wall;
    for (std::size_t i = 0; i < wall.profile.size(); ++i) {
        wall.profile[i] = glm::mix(flank.profile[i], end.profile[i], t);
    }
    wall.drop = glm::mix(flank.drop, end.drop, t);
    wall.round = glm::mix(flank.round, end.round, t);
    return wall;
}

} // namespace

// Finds the slope at each point that keeps the bending continuous. It needs at least two points,
// no two at the same x, since the chord slopes divide by the distance between neighbours.
Curve SmoothCurve(std::vector<Vec2> points) {
    std::ranges::sort(points, {}, [](Vec2 point) { return point.x; });
    const std::size_t last = points.size() - 1;
    const auto run = [&](std::size_t i) { return points[i + 1].x - points[i].x; };
    const auto chordSlope = [&](std::size_t i) { return (points[i + 1].y - points[i].y) / run(i); };

    // The equations of a natural spline are diagonally dominant, so a few sweeps solve them.
    std::vector<float> slopes(points.size(), 0.0f);
    // Each sweep works out every slope from the latest values beside it. For (0, 0), (1, 1) and
    // (2, 0) the first gives 1.5, -0.375 and -1.3125, and the next ones close in on 1.5, 0 and
    // -1.5.
    for (int sweep = 0; sweep < 16; ++sweep) {
        // The curve has no bend at its two ends, which makes twice the end slope plus its
        // neighbour three times the chord's slope.
        slopes[0] = (3.0f * chordSlope(0) - slopes[1]) / 2.0f;
        for (std::size_t i = 1; i < last; ++i) {
            const float before = run(i) / (run(i - 1) + run(i));
            slopes[i] = (before * (3.0f * chordSlope(i - 1) - slopes[i - 1]) +
                         (1.0f - before) * (3.0f * chordSlope(i) - slopes[i + 1])) /
                        2.0f;
        }
        slopes[last] = (3.0f * chordSlope(last - 1) - slopes[last - 1]) / 2.0f;
    }
    Curve curve;
    for (std::size_t i = 0; i <= last; ++i) {
        curve.keys.push_back({points[i].x, points[i].y, slopes[i], slopes[i]});
    }
    return curve;
}

BodyShape::BodyShape(const CarDesign& design, CarDetail detail)
    : _design(design), _isNear(detail == CarDetail::Near), _faceSteps(_isNear ? 4 : 1), _cornerSteps(_isNear ? 6 : 2) {
    const CarDimensions& size = design.dimensions;
    // Room for the arches is taken off first, because WallSection pushes the wall out by the flare
    // beside a wheel. A width of 1.9, a flare of 0.04 and a stand of 0.02 leave 0.89.
    const float full = size.width / 2.0f - design.arches.flare - design.arches.stand;
    _plan = SmoothCurve({{size.TailZ(), full - design.tail.taper},
                         {-size.wheelbase / 2.0f, full},
                         {0.0f, full - design.waist},
                         {size.wheelbase / 2.0f, full},
                         {size.NoseZ(), full - design.nose.taper}});
    AddDeck(AddWall(PlanStations()));
    _skin.ComputeHalfNormals();
}

float BodyShape::HalfWidth(float z) const {
    return _plan.Evaluate(z);
}

float BodyShape::DeckHalfWidth() const {
    return HalfWidth(0.0f) - _design.flank.profile.back().y - _design.flank.round;
}

float BodyShape::ArchRadius() const {
    return _design.dimensions.wheelRadius + _design.arches.gap;
}

float BodyShape::DeckHeight(float x, float z) const {
    const CarDimensions& size = _design.dimensions;
    const float across = std::abs(x) / (HalfWidth(z) - _design.flank.round);

    // Towards either end the lines of equal height follow the sweep of the plan, which keeps the leading edge level.
    const float nearNose = glm::smoothstep(size.wheelbase * 0.3f, size.NoseZ(), z);
    const float nearTail = glm::smoothstep(size.wheelbase * 0.3f, -size.TailZ(), -z);
    // Moves a swept point towards the z it would have on the centre line. With a nose sweep of
    // 0.2, the leading edge at half the half width lies 0.05 behind the tip and gets nearly all of
    // that back.
    z += (_design.nose.sweep * nearNose - _design.tail.sweep * nearTail) * math::Square(x / HalfWidth(z));

    constexpr float Crown = 0.045f;
    const float spine = _design.spine.Evaluate(z);
    // Chosen so that the height comes close to the wings' curve where across is 1. With a spine of
    // 1.0 and wings of 0.9 the rise is -0.055, and the height goes from 0.996 at across 0.3 to
    // 0.901 at 1.
    const float rise = _design.wings.Evaluate(z) - (spine - Crown);
    return spine - Crown * across * across + rise * glm::smoothstep(0.3f, 1.05f, across);
}

float BodyShape::BottomHeight(float z) const {
    const CarDimensions& size = _design.dimensions;
    const float axle = size.wheelbase / 2.0f;
    return z > 0.0f ? math::Lerp(size.groundClearance, _design.nose.bottom, math::InverseLerp(axle, size.NoseZ(), z))
                    : math::Lerp(size.groundClearance, _design.tail.bottom, math::InverseLerp(-axle, size.TailZ(), z));
}

float BodyShape::ArchSwell(float z) const {
    // The inner abs folds the rear half onto the front, so one formula serves both axles. With an
    // arch radius of 0.4 the swell is full up to 0.16 from the axle, half at 0.48 and gone at 0.8.
    const float fromAxle = std::abs(std::abs(z) - _design.dimensions.wheelbase / 2.0f);
    return 1.0f - glm::smoothstep(ArchRadius() * 0.4f, ArchRadius() + 0.4f, fromAxle);
}

std::vector<BodyShape::Station> BodyShape::EndStations(const CarDesign::End& end, float tipZ) const {
    const float forwards = math::Sign(tipZ);
    const float cornerZ = tipZ - forwards * end.sweep;
    const float halfWidth = HalfWidth(cornerZ);
    const auto onFace = [&](float x) { return Vec2(x, tipZ - forwards * end.sweep * math::Square(x / halfWidth)); };

    std::vector<Station> stations;
    const float faceWidth = halfWidth - end.corner.x;
    stations.reserve(_faceSteps + _cornerSteps + 1);
    // Stops one step short, because the corner's first station is the end of the face. A doubled
    // station would leave PlanStations a zero length to normalize.
    for (int step = 0; step < _faceSteps; ++step) {
        stations.push_back({.position = onFace(faceWidth * Share(step, _faceSteps)), .endShare = 1.0f});
    }
    // The control point lies on the tangent of the face, so that the corner leaves it without a kink.
    const Vec2 entry = onFace(faceWidth);
    const float slope = -2.0f * forwards * end.sweep * faceWidth / math::Square(halfWidth);
    const Vec2 control(halfWidth, entry.y + slope * end.corner.x);
    const float exitZ = cornerZ - forwards * end.corner.y;
    for (int step = 0; step <= _cornerSteps; ++step) {
        const float t = Share(step, _cornerSteps);
        stations.push_back({.position = Bezier(entry, control, {HalfWidth(exitZ), exitZ}, t),
                            .endShare = glm::smoothstep(1.0f, 0.0f, t)});
    }
    return stations;
}

std::vector<BodyShape::Station> BodyShape::PlanStations() const {
    std::vector<Station> stations = EndStations(_design.nose, _design.dimensions.NoseZ());
    const std::vector<Station> tail = EndStations(_design.tail, _design.dimensions.TailZ());

    const int flankSteps = _isNear ? 28 : 5;
    const float fromZ = stations.back().position.y;
    for (int step = 1; step < flankSteps; ++step) {
        const float z = glm::mix(fromZ, tail.back().position.y, Share(step, flankSteps));
        stations.push_back({.position = {HalfWidth(z), z}});
    }
    // The tail was traced from its middle outwards as well, so it is added backwards to keep the
    // stations in order. Near, this makes 11 + 27 + 11 = 49 stations; far, 4 + 4 + 4 = 12.
    stations.insert(stations.end(), tail.rbegin(), tail.rend());

    // Exactly along z, so that the first and last sections stay at x = 0, on the middle plane of
    // the car.
    stations.front().outwards = {0.0f, 1.0f};
    stations.back().outwards = {0.0f, -1.0f};
    for (std::size_t i = 1; i + 1 < stations.size(); ++i) {
        const Vec2 along = glm::normalize(glm::normalize(stations[i + 1].position - stations[i].position) +
                                          glm::normalize(stations[i].position - stations[i - 1].position));
        // A quarter turn of the direction of travel: rearwards along the flank is (0, -1), which
        // becomes (1, 0), away from the car.
        stations[i].outwards = {-along.y, along.x};
    }
    return stations;
}

std::vector<Vec3> BodyShape::WallSection(const Station& station) const {
    const float z = station.position.y;
    const CarDesign::Wall wall = Blend(_design.flank, (z > 0.0f ? _design.nose : _design.tail).wall, station.endShare);
    const auto place = [&](Vec2 insetAndHeight) {
        const Vec2 plan = station.position - station.outwards * insetAndHeight.x;
        return Vec3(plan.x, insetAndHeight.y, plan.y);
    };

    const float deckInset = wall.profile.back().y + wall.round;
    const Vec3 deckEdge = place({deckInset, 0.0f});
    // The height is asked for at the inset place, not at the station, so the wall ends on the
    // deck's surface.
    const Vec2 top(deckInset, DeckHeight(deckEdge.x, deckEdge.z));
    const float bottom = BottomHeight(z);
    const float swell = ArchSwell(z) * (1.0f - station.endShare);

    std::vector<Vec3> section;
    Vec2 point(0.0f);
    for (std::size_t i = 0; i < wall.profile.size(); ++i) {
        point.y = glm::mix(bottom, top.y - wall.drop, wall.profile[i].x);
        // Around a wheel the body swells, and the hollows low on the flank fill up.
        const float filled = swell * (i < 4 ? 0.75f : 0.3f);
        // A negative inset stands outside the plan. With swell 1, an inset of 0.04 and a flare of
        // 0.05, a lower point gets 0.04 * 0.25 - 0.05 = -0.04.
        point.x = wall.profile[i].y * (1.0f - filled) - _design.arches.flare * swell;
        // Three points and one step of roll make the four rows of the far model; six points and
        // four steps make the ten of the near one. AddWall's lists of panels count on these
        // numbers, and so on a profile of six points.
        if (_isNear || i == 0 || i == 3 || i == 5) {
            section.push_back(place(point));
        }
    }

    // The roll starts at an angle to the wall below, which is what draws the shoulder line.
    const Vec2 control(glm::mix(point.x, top.x, 0.28f), top.y - wall.drop * 0.08f);
    const int rollSteps = _isNear ? 4 : 1;
    for (int step = 1; step <= rollSteps; ++step) {
        section.push_back(place(Bezier(point, control, top, Share(step, rollSteps))));
    }
    return section;
}

std::vector<int> BodyShape::AddWall(const std::vector<Station>& stations) {
    static constexpr std::array NearPanels{Skirt, LowerWall, LowerWall, UpperWall, UpperWall, Deck, Deck, Deck, Deck};
    static constexpr std::array FarPanels{LowerWall, LowerWall, Deck};
    const std::span<const Panel> panels = _isNear ? std::span<const Panel>(NearPanels) : FarPanels;
    const int rows = static_cast<int>(panels.size()) + 1;

    std::vector<int> deckEdge;
    for (const Station& station : stations) {
        const std::vector<Vec3> section = WallSection(station);
        const int first = static_cast<int>(_skin.points.size());
        _skin.points.insert(_skin.points.end(), section.begin(), section.end());
        _bottomEdge.push_back(section.front());
        deckEdge.push_back(first + rows - 1);
        // The first station has nothing before it to join. The test relies on the skin being empty
        // when the wall is begun.
        if (first == 0) {
            continue;
        }
        const float z = station.position.y;
        const bool isOverhang = std::abs(z) > _design.dimensions.wheelbase / 2.0f;
        const Finish skirt = (isOverhang ? (z > 0.0f ? _design.nose : _design.tail).wall : _design.flank).skirt;
        for (int row = 0; row + 1 < rows; ++row) {
            const int here = first + row;
            const Finish finish = panels[row] == Skirt ? skirt : Finish::Paint;
            _skin.AddQuad({here, here + 1, here + 1 - rows, here - rows}, static_cast<int>(finish), panels[row]);
        }
    }
    return deckEdge;
}

void BodyShape::AddDeck(const std::vector<int>& edge) {
    constexpr int BulgeColumns = 2;
    const int columns = _faceSteps + _cornerSteps / 2;
    const int last = static_cast<int>(edge.size()) - 1;
    // The edge is divided at the middle of each rounded corner into front row, side and rear row.
    // Near, 49 stations and 7 columns leave 48 - 14 = 34 rows.
    const int rows = last - 2 * columns;
    const auto onEdge = [&](int station) { return _skin.points[edge[station]]; };
    const Vec3 frontCorner = onEdge(columns);
    const Vec3 rearCorner = onEdge(last - columns);

    // Takes the wall's own points along the border, so that the surfaces share them, and adds a
    // new point inside; call it just once for each place in the grid.
    const auto pointAt = [&](int row, int column) {
        if (row == 0 || row == rows || column == columns) {
            return edge[row == 0 ? column : (row == rows ? last - column : columns + row)];
        }
        const Vec3 side = onEdge(columns + row);
        const float t = math::InverseLerp(frontCorner.z, rearCorner.z, side.z);
        // Carries the spacing of the front row over into that of the rear row. Column 0 has x = 0
        // in both, so it stays on the middle plane.
        const float x = side.x * glm::mix(onEdge(column).x / frontCorner.x, onEdge(last - column).x / rearCorner.x, t);
        const float z = side.z + glm::mix(onEdge(column).z - frontCorner.z, onEdge(last - column).z - rearCorner.z, t);
        const float alongHood = math::InverseLerp(onEdge(0).z, _design.cabin.cowl - 0.35f, z);
        const float bulge = _isNear && column <= BulgeColumns ? std::sin(alongHood * math::Pi) : 0.0f;
        return _skin.AddPoint({x, DeckHeight(x, z) + bulge * _design.hoodBulge, z});
    };

    std::vector<int> grid;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            grid.push_back(pointAt(row, column));
            if (row == 0 || column == 0) {
                continue;
            }
            const std::size_t here = grid.size() - 1;
            const std::size_t ahead = here - columns - 1;
            // Reaches one column beyond the raised ones, because the faces there climb from the
            // flat deck to the bulge and are tagged BulgeSide.
            const bool onBulge = _isNear && _design.hoodBulge != 0.0f && column <= BulgeColumns + 1 && row > 1 &&
                                 _skin.points[grid[here]].z > _design.cabin.cowl - 0.35f;
            const Panel panel = onBulge ? (column > BulgeColumns ? BulgeSide : BulgeTop) : Deck;
            _skin.AddQuad({grid[here - 1], grid[ahead - 1], grid[ahead], grid[here]}, static_cast<int>(Finish::Paint),
                          panel);
        }
    }
}

} // namespace tolvane
