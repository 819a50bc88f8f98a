/*
 * Stores the city's junctions and roads as a graph and derives driving lines from it. Junctions
 * have to be added first, because adding a road compares its two ends with the junction mouths
 * already present and records indices in both directions. It also gives the road's points their
 * directions and distances, on which every later measurement along the road depends. Routes and
 * traffic lanes then share the same helpers: each road is traced short of its junctions, and a
 * curve bridges the gap. Pointers and references handed out lead into the vectors, so adding
 * junctions or roads can invalidate them.
 */
#include "content/city/plan/RoadNetwork.h"

#include "services/traffic/LaneGraph.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace tolvane {
namespace {

constexpr float LaneSetback = 4.0f;  // m that a lane stops short of its junction, to widen the turns
constexpr float TurningSpeed = 6.0f; // m/s

// In m/s, since lanes hold this and TurningSpeed in the same field. There is no default case, so a
// compiler can warn when a new kind has no speed.
float SpeedLimit(RoadKind kind) {
    switch (kind) {
    case RoadKind::Avenue:
        return 14.0f;
    case RoadKind::Ring:
        return 21.0f;
    case RoadKind::Street:
    case RoadKind::Hill:
        break;
    }
    return 11.5f;
}

/// A line along a road in the direction of travel, `offset` to the right of the centre.
std::vector<Vec3> Trace(const Road& road, bool forwards, float offset, float setback) {
    // `right` is fixed to the road's own direction, so for travel the other way the right-hand
    // side is the negative one.
    const float across = forwards ? offset : -offset;
    std::vector<Vec3> line{road.At(setback).Across(across)};
    for (const RoadPoint& point : road.points) {
        // Points within half a metre of a cut end are dropped, which avoids tiny segments with
        // unreliable directions. A 100 m road with a setback of 4 keeps those between 4.5 and 95.5
        // m.
        if (point.distance > setback + 0.5f && point.distance < road.Length() - setback - 0.5f) {
            line.push_back(point.Across(across));
        }
    }
    line.push_back(road.At(road.Length() - setback).Across(across));
    if (!forwards) {
        std::ranges::reverse(line);
    }
    return line;
}

// Needs two points or more, which Trace supplies by adding both cut ends whatever lies between
// them.
Vec3 EndDirection(const std::vector<Vec3>& line) {
    return math::Normalized(math::Flat(line.back() - line[line.size() - 2]));
}

float TurnBetween(const std::vector<Vec3>& in, const std::vector<Vec3>& out) {
    return math::Angle(EndDirection(in), math::Flat(out[1] - out[0]));
}

/// From the end of one line to the start of the next: straight on, or round the corner where they would meet. The
/// ends may lie on ramps, below the junction's `level`.
std::vector<Vec3> Connect(const std::vector<Vec3>& in, const std::vector<Vec3>& out, float level) {
    const Vec3 from = in.back();
    const Vec3 to = out.front();
    constexpr int Steps = 8;
    const bool isStraight = TurnBetween(in, out) < 45.0f;
    // The control point of a quadratic curve. Arriving northwards at (0, 0) and leaving from (7,
    // 7), the projection gives (0, 7), where the two lines cross. The midpoint makes the curve a
    // plain straight line.
    const Vec3 corner = isStraight ? 0.5f * (from + to) : from + math::Project(to - from, EndDirection(in));
    std::vector<Vec3> curve;
    for (int i = 0; i <= Steps; ++i) {
        const float t = static_cast<float>(i) / Steps;
        curve.push_back(math::Lerp(math::Lerp(from, corner, t), math::Lerp(corner, to, t), t));
        // Only the two end points keep their own heights, so that they join the lanes without a
        // step.
        curve.back().y = i == 0 || i == Steps ? curve.back().y : level;
    }
    return curve;
}

} // namespace

RoadPoint Road::At(float distance) const {
    // Leaving the first and last points out of the search keeps both `after` and the point before
    // it valid at any distance, even on a road of two points.
    const auto after =
        std::ranges::upper_bound(points.begin() + 1, points.end() - 1, distance, {}, &RoadPoint::distance);
    const RoadPoint& before = *(after - 1);
    const float t = math::InverseLerp(before.distance, after->distance, distance);
    return {.position = math::Lerp(before.position, after->position, t),
            .halfWidth = math::Lerp(before.halfWidth, after->halfWidth, t),
            .footing = before.footing,
            .right = math::Normalized(math::Lerp(before.right, after->right, t)),
            .distance = distance};
}

int Junction::RoadCount() const {
    return static_cast<int>(std::ranges::count_if(roads.values, [](int road) { return road >= 0; }));
}

void RoadNetwork::AddJunction(const Vec3& center, const Vec2& halfSize) {
    _junctions.push_back({center, halfSize});
}

// Needs at least two points. Other methods test only `to` for -1, so the first point has to lie on
// a junction's mouth.
void RoadNetwork::AddRoad(std::string name, RoadKind kind, std::vector<RoadPoint> points) {
    const std::size_t last = points.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        const RoadPoint& before = points[i > 0 ? i - 1 : 0];
        Vec3 ahead = math::Normalized(math::Flat(points[std::min(i + 1, last)].position - before.position));
        // Snaps the ends to a compass direction so that the road meets its junction squarely. A
        // heading of (0.3, 0.95) becomes (0, 1).
        if (i == 0 || i == last) {
            ahead = glm::round(ahead);
        }
        points[i].right = glm::cross(math::Up, ahead);
        // Builds on the previous point's distance, so the loop has to run from start to end. The
        // first point adds zero to its own.
        points[i].distance = before.distance + glm::distance(before.position, points[i].position);
    }
    // The index that the road will have once it is pushed below; the junctions store it already.
    const int index = static_cast<int>(_roads.size());
    const int from = Attach(points.front().position, index);
    const int to = Attach(points.back().position, index);
    _roads.push_back({std::move(name), kind, from, to, std::move(points)});
}

int RoadNetwork::Attach(const Vec3& end, int road) {
    for (std::size_t i = 0; i < _junctions.size(); ++i) {
        for (const Side side : AllSides) {
            // Within 10 cm, height included, so a road end at the wrong level stays unattached.
            if (math::LengthSquared(_junctions[i].Mouth(side) - end) < 0.01f) {
                _junctions[i].roads[side] = road;
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

const Junction* RoadNetwork::FindJunction(const Vec2& center) const {
    const auto found = std::ranges::find_if(_junctions, [&](const Junction& junction) {
        return math::LengthSquared(OnMap(junction.center) - center) < 1.0f;
    });
    return found == _junctions.end() ? nullptr : &*found;
}

const Road& RoadNetwork::RoadNamed(std::string_view name) const {
    const auto found = std::ranges::find(_roads, name, &Road::name);
    if (found == _roads.end()) {
        throw std::invalid_argument(fmt::format("The city has no road named '{}'.", name));
    }
    return *found;
}

std::vector<Vec3> RoadNetwork::Route(std::initializer_list<Vec2> junctions, float keepRight) const {
    constexpr float CornerRoom = 7.0f;
    std::vector<Vec3> route;
    for (const Vec2* next = junctions.begin() + 1; next < junctions.end(); ++next) {
        const Junction* from = FindJunction(*(next - 1));
        const Junction* to = FindJunction(*next);
        // An unknown centre gives a null junction, which equals no address here, so the search
        // fails and the exception below is thrown before `from` is used.
        const auto joins = [this](const Road& road, const Junction* start, const Junction* end) {
            return road.to >= 0 && &_junctions[road.from] == start && &_junctions[road.to] == end;
        };
        const auto road = std::ranges::find_if(
            _roads, [&](const Road& candidate) { return joins(candidate, from, to) || joins(candidate, to, from); });
        if (road == _roads.end()) {
            throw std::invalid_argument(fmt::format("No road leads to the junction at {}, {}.", next->x, next->y));
        }
        const float offset = keepRight * road->points.back().halfWidth;
        const std::vector<Vec3> leg = Trace(*road, joins(*road, from, to), offset, CornerRoom);
        if (!route.empty()) {
            const std::vector<Vec3> corner = Connect(route, leg, from->center.y);
            // The curve's first and last points repeat the end of the route and the start of the
            // leg.
            route.insert(route.end(), corner.begin() + 1, corner.end() - 1);
        }
        route.insert(route.end(), leg.begin(), leg.end());
    }
    return route;
}

std::vector<Lane> RoadNetwork::MakeLanes() const {
    struct Ends {
        const Road* road;
        int from;
        int to;
    };
    std::vector<Lane> lanes;
    std::vector<Ends> ends;
    for (const Road& road : _roads) {
        for (const bool forwards : {true, false}) {
            if (road.to >= 0) {
                lanes.push_back({.name = fmt::format("{} {}", road.name, forwards ? "out" : "back"),
                                 .points = Trace(road, forwards, LaneOffset, LaneSetback),
                                 .speedLimit = SpeedLimit(road.kind)});
                ends.push_back(forwards ? Ends{&road, road.from, road.to} : Ends{&road, road.to, road.from});
            }
        }
    }
    for (std::size_t in = 0; in < ends.size(); ++in) {
        for (std::size_t out = 0; out < ends.size(); ++out) {
            // Links only lanes that share a junction, and never turns back along the same road.
            // Where four through roads meet, each of the four arriving lanes gets three
            // connections, twelve in all.
            if (ends[in].to != ends[out].from || ends[in].road == ends[out].road) {
                continue;
            }
            const bool isStraight = TurnBetween(lanes[in].points, lanes[out].points) < 45.0f;
            std::vector<int>& choices = lanes[in].next;
            // Straight on goes to the front of the choices. The index is that of the connecting
            // lane pushed next, and that push may move `lanes`, so `choices` must not be used
            // after it.
            choices.insert(isStraight ? choices.begin() : choices.end(), static_cast<int>(lanes.size()));
            lanes.push_back({.points = Connect(lanes[in].points, lanes[out].points, _junctions[ends[in].to].center.y),
                             .speedLimit = isStraight ? lanes[out].speedLimit : TurningSpeed,
                             .junction = ends[in].to,
                             .next = {static_cast<int>(out)}});
        }
    }
    return lanes;
}

} // namespace tolvane
