/*
 * Builds the right half of a cabin as one skin standing on a BodyShape. The roof line is traced
 * first, from cowl to foot, as stations that each carry a crown and a zone. Each station then gets
 * a section, from the middle over the rounded edge and down the side, and neighbouring sections
 * are joined by quads. Sections all have the same number of points, so a station and a column are
 * enough to find a point again, which the window and footprint outlines rely on. Points of the
 * roof line are (z, y).
 */
#include "content/cars/CabinShape.h"

#include "content/modelling/Outline.h"

#include <algorithm>

namespace tolvane {
namespace {

float Share(int step, int steps) {
    return static_cast<float>(step) / static_cast<float>(steps);
}

template <class Point>
Point Bezier(Point from, Point control, Point to, float t) {
    return glm::mix(glm::mix(from, control, t), glm::mix(control, to, t), t);
}

/// One of the three bowed stretches of the roof line, which runs from front to rear.
struct Arc {
    Vec2 from;
    Vec2 to;
    float bulge;

    float Length() const { return glm::distance(from, to); }
    // The factor 4t(1 - t) is 1 halfway, so bulge is the greatest distance from the chord. As the
    // line runs rearwards, a positive one bows upwards. The two ends must differ, or the length
    // divides by zero.
    Vec2 At(float t) const {
        const Vec2 along = (to - from) / Length();
        return glm::mix(from, to, t) + Vec2(along.y, -along.x) * bulge * 4.0f * t * (1.0f - t);
    }
};

} // namespace

CabinShape::CabinShape(const CarDesign& design, const BodyShape& body, CarDetail detail)
    : _design(design),
      _body(body),
      _isNear(detail == CarDetail::Near),
      _topColumns(_isNear ? 4 : 1),
      _edgeColumns(_isNear ? 3 : 1),
      _columns(_topColumns + _edgeColumns + (_isNear ? 3 : 1)) {
    const CarDesign::Cabin& cabin = design.cabin;
    const Vec3 halfWidths = body.DeckHalfWidth() - cabin.inset;
    _plan = SmoothCurve({{cabin.cowl, halfWidths.x},
                         {glm::mix(cabin.cowl, cabin.foot, 0.4f), halfWidths.y},
                         {cabin.foot, halfWidths.z}});
    TraceRoofLine();

    for (std::size_t station = 0; station < _stations.size(); ++station) {
        const int first = static_cast<int>(_skin.points.size());
        std::ranges::copy(Section(station), std::back_inserter(_skin.points));
        for (int column = 0; station > 0 && column < _columns; ++column) {
            const int here = first + column;
            const int ahead = here - _columns - 1;
            // A station's zone speaks for the stretch that ends there, so a quad takes it from the
            // rearward of its two stations.
            const Finish finish = FinishOf(_stations[station].zone, column);
            _skin.AddQuad({here, ahead, ahead + 1, here + 1}, static_cast<int>(finish), 0);
        }
    }
    _skin.ComputeHalfNormals();
}

void CabinShape::TraceRoofLine() {
    const CarDesign::Cabin& cabin = _design.cabin;
    // The roof line starts and ends 0.015 below the deck, so that DeckCrossing can find where the
    // cabin comes out of it.
    const Arc front{{cabin.cowl, _body.DeckHeight(0.0f, cabin.cowl) - 0.015f}, cabin.header, cabin.bulge.x};
    const Arc roof{cabin.header, cabin.roofEnd, cabin.bulge.y};
    const Arc rear{cabin.roofEnd, {cabin.foot, _body.DeckHeight(0.0f, cabin.foot) - 0.015f}, cabin.bulge.z};

    // Begins at step 1, as the last station already stands at the start. A stretch that doesn't
    // end beyond its start adds nothing.
    const auto follow = [&](const Arc& arc, float from, float to, int steps, float crown, Zone zone) {
        for (int step = 1; step <= steps && to > from; ++step) {
            _stations.push_back({arc.At(glm::mix(from, to, Share(step, steps))), crown, zone});
        }
    };
    // Bends from the last station into the next arc, with the corner between the arcs as control
    // point, so the calls must go from front to rear. Near, the first quarter still belongs to
    // firstZone.
    const auto roundInto = [&](const Arc& arc, float to, float crown, Zone firstZone) {
        const Station start = _stations.back();
        const int steps = _isNear ? 4 : 1;
        for (int step = 1; step <= steps; ++step) {
            const float t = Share(step, steps);
            _stations.push_back({Bezier(start.position, arc.from, arc.At(to), t), glm::mix(start.crown, crown, t),
                                 _isNear && step == 1 ? firstZone : Zone::Roof});
        }
    };

    const int steps = _isNear ? 4 : 1;
    const float rearStart = cabin.blend.y / rear.Length();
    // Shares of what the rounding leaves of the rear arc: with rearStart at 0.2, a rearWindow of
    // (0, 0.75) becomes 0.2 to 0.8.
    const Vec2 window = glm::mix(Vec2(rearStart), Vec2(1.0f), cabin.rearWindow);
    _stations.push_back({front.from, cabin.crown.x, Zone::Windscreen});
    follow(front, 0.0f, 1.0f - cabin.blend.x / front.Length(), steps, cabin.crown.x, Zone::Windscreen);
    roundInto(roof, cabin.blend.x / roof.Length(), cabin.crown.y, Zone::Windscreen);
    follow(roof, cabin.blend.x / roof.Length(), 1.0f - cabin.blend.y / roof.Length(), steps, cabin.crown.y, Zone::Roof);
    roundInto(rear, window.x, cabin.crown.z, Zone::Roof);
    follow(rear, window.x, window.y, steps, cabin.crown.z, Zone::RearWindow);
    follow(rear, window.y, 1.0f, _isNear ? 2 : 1, cabin.crown.z, Zone::Rear);
}

float CabinShape::BeltHeight(float z) const {
    return _body.DeckHeight(_plan.Evaluate(z), z);
}

float CabinShape::SideX(float y, float z) const {
    // Heights count from the belt at the header, whatever the z. With a lean of 0.3, a point 0.4
    // up comes in by 0.3 * 0.4 * 1.02 = 0.122; below the belt the factor stays 0.7 and the side
    // goes on outwards.
    const float height = y - BeltHeight(_design.cabin.header.x);
    return _plan.Evaluate(z) - _design.cabin.lean * height * (0.7f + 0.8f * std::max(height, 0.0f));
}

std::vector<Vec3> CabinShape::Section(std::size_t station) const {
    const Station& here = _stations[station];
    const Vec2 before = _stations[station > 0 ? station - 1 : 0].position;
    const Vec2 after = _stations[std::min(station + 1, _stations.size() - 1)].position;
    const Vec2 along =
        glm::normalize(math::Normalized(here.position - before) + math::Normalized(after - here.position));
    const auto sunk = [&](float x, float depth) {
        // Depth goes inwards at a right angle to the roof line: straight down on a level roof,
        // down and back on the windscreen.
        const Vec2 point = here.position + Vec2(-along.y, along.x) * depth;
        return Vec3(x, point.y, point.x);
    };
    const auto onSide = [&](Vec3 point) { return Vec3(SideX(point.y, point.z), point.y, point.z); };

    const float radius = _design.cabin.pillar;
    const Vec3 corner = onSide(sunk(0.0f, here.crown));
    const float topWidth = corner.x - radius * 1.2f;
    std::vector<Vec3> section;
    for (int column = 0; column <= _topColumns; ++column) {
        const float x = topWidth * Share(column, _topColumns);
        // The surface falls away towards the sides: with a crown of 0.04 and the corner at 0.6,
        // the point at 0.3 sinks by 0.01.
        section.push_back(sunk(x, here.crown * math::Square(x / corner.x)));
    }

    const Vec3 edgeStart = section.back();
    const Vec3 edgeEnd = onSide(sunk(0.0f, here.crown + radius));
    for (int step = 1; step <= _edgeColumns; ++step) {
        section.push_back(Bezier(edgeStart, corner, edgeEnd, Share(step, _edgeColumns)));
    }

    const int sideColumns = _columns - _topColumns - _edgeColumns;
    // Ends 0.05 under the belt, unless the rounded edge is already about that low, as it can be
    // near the cowl and the foot; the second bound then keeps the side running downwards.
    const float footY = std::min(BeltHeight(edgeEnd.z) - 0.05f, edgeEnd.y - 0.02f);
    for (int step = 1; step <= sideColumns; ++step) {
        section.push_back(onSide({0.0f, glm::mix(edgeEnd.y, footY, Share(step, sideColumns)), edgeEnd.z}));
    }
    return section;
}

Finish CabinShape::FinishOf(Zone zone, int column) const {
    if (column >= _topColumns) {
        return _design.cabin.pillars;
    }
    if (zone == Zone::Windscreen || zone == Zone::RearWindow) {
        return Finish::Glass;
    }
    return zone == Zone::Roof ? _design.cabin.roof : _design.cabin.pillars;
}

std::vector<Vec2> CabinShape::SideWindows() const {
    const CarDesign::Cabin& cabin = _design.cabin;
    std::vector<Vec2> window;
    for (int station = 0; station < std::ssize(_stations); ++station) {
        const Vec3 rail = Point(station, _topColumns + _edgeColumns);
        window.emplace_back(rail.z, rail.y - 0.012f);
    }
    constexpr float Sill = 0.018f;
    const float frontZ = glm::mix(cabin.cowl, cabin.header.x, 0.35f);
    const Vec2 rearBottom(cabin.windowEnd.x, BeltHeight(cabin.windowEnd.x) + Sill + cabin.windowKick);
    // Each cut keeps what lies left of its line, so the order of the two points matters: forwards
    // along the sill keeps the part above, and down the rear line keeps the part in front.
    window = outline::KeepLeftOf(window, rearBottom, {frontZ, BeltHeight(frontZ) + Sill});
    return outline::KeepLeftOf(window, {cabin.windowEnd.y, _design.dimensions.height}, rearBottom);
}

Skin::Spot CabinShape::SpotAt(int station, int column) const {
    const int point = station * (_columns + 1) + column;
    for (const Skin::Face& face : _skin.faces) {
        if (const auto* corner = std::ranges::find(face.corners, point); corner != face.corners.end()) {
            return {_skin.points[point], face.normals[corner - face.corners.begin()]};
        }
    }
    return {_skin.points[point], math::Up};
}

std::vector<std::vector<Skin::Spot>> CabinShape::WindowEdges() const {
    std::vector<std::vector<Skin::Spot>> edges;
    for (const Zone zone : {Zone::Windscreen, Zone::RearWindow}) {
        const auto start = std::ranges::find(_stations, zone, &Station::zone);
        if (start == _stations.end()) {
            continue;
        }
        // One station back, since a zone covers the stretch that ends at its first station. The
        // windscreen begins at station 0, which has none before it.
        const int first = std::max(static_cast<int>(start - _stations.begin()) - 1, 0);
        int last = first;
        while (last + 1 < std::ssize(_stations) && _stations[last + 1].zone == zone) {
            ++last;
        }
        std::vector<Skin::Spot>& edge = edges.emplace_back();
        // The edge is an open line with both ends on the middle plane: out along the first
        // station, back along the side, in along the last. The first two loops stop short of the
        // corner that the next one adds.
        for (int column = 0; column < _topColumns; ++column) {
            edge.push_back(SpotAt(first, column));
        }
        for (int station = first; station < last; ++station) {
            edge.push_back(SpotAt(station, _topColumns));
        }
        for (int column = _topColumns; column >= 0; --column) {
            edge.push_back(SpotAt(last, column));
        }
    }
    return edges;
}

std::vector<Vec2> CabinShape::DeckCrossing(bool atFront) const {
    const int last = static_cast<int>(_stations.size()) - 1;
    const auto clearance = [&](Vec3 point) { return point.y - _body.DeckHeight(point.x, point.z); };
    std::vector<Vec2> line;
    for (int column = 0; column <= _topColumns + _edgeColumns; ++column) {
        for (int step = 1; step <= last; ++step) {
            const Vec3 below = Point(atFront ? step - 1 : last - step + 1, column);
            const Vec3 above = Point(atFront ? step : last - step, column);
            // The first point above the deck and the one before it enclose the crossing:
            // clearances of -0.015 and 0.045 put it a quarter of the way. A column that never
            // rises adds no point.
            if (clearance(above) > 0.0f) {
                const Vec3 crossing =
                    glm::mix(below, above, math::InverseLerp(clearance(below), clearance(above), 0.0f));
                line.emplace_back(crossing.x, crossing.z);
                break;
            }
        }
    }
    return line;
}

std::vector<Vec2> CabinShape::CowlLine() const {
    std::vector<Vec2> line = DeckCrossing(true);
    // The line runs from the middle outwards, so this cuts off the columns of the rounded edge.
    line.resize(_topColumns + 1);
    return line;
}

std::vector<Vec2> CabinShape::Footprint() const {
    std::vector<Vec2> footprint = DeckCrossing(true);
    const std::vector<Vec2> rear = DeckCrossing(false);
    const float frontZ = footprint.back().y;
    for (const float t : {0.25f, 0.5f, 0.75f}) {
        const float z = glm::mix(frontZ, rear.back().y, t);
        footprint.emplace_back(SideX(BeltHeight(z), z), z);
    }
    footprint.insert(footprint.end(), rear.rbegin(), rear.rend());
    // Both ends move past the middle plane, far enough that the offset of 0.012 can't bring them
    // back across x = 0.
    footprint.front().x = footprint.back().x = -0.05f;
    return outline::Offset(footprint, -0.012f);
}

} // namespace tolvane
