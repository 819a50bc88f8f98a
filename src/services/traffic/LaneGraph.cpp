/*
 * Turns the points of each lane into data that cars can drive by: distances and headings along it,
 * the crossings that come too close to each other, and evenly spaced waypoints. The constructor
 * works all of it out, and the other public methods only read it. Measuring has to come first,
 * since the later stages look up lengths and places through it. PointAt goes from metres along a
 * lane to a place, Project goes back, and the conflict search uses both.
 */
#include "services/traffic/LaneGraph.h"

#include <fmt/format.h>

#include <algorithm>

namespace tolvane {
namespace {

constexpr float WaypointSpacing = 12.0f;  // m
constexpr float PassingClearance = 3.6f;  // m between centre lines; the corners of a turning van swing wide
constexpr float ConflictProbeStep = 2.0f; // m

} // namespace

LaneGraph::LaneGraph(std::vector<Lane> lanes) : _lanes(std::move(lanes)) {
    MeasureLanes();
    FindConflicts();
    PlaceWaypoints();
}

LaneGraph::Point LaneGraph::PointAt(int lane, float distance) const {
    const std::vector<Vec3>& points = _lanes[lane].points;
    const Measure& measure = _measures[lane];
    // The search leaves out the first and last distances, so `to` stays between 1 and the last
    // index even for a distance off either end. With distances {0, 10, 25} and a distance of 16,
    // `to` is 2 and t is (16 - 10) / 15 = 0.4.
    const auto after = std::upper_bound(measure.distances.begin() + 1, measure.distances.end() - 1, distance);
    const auto to = after - measure.distances.begin();
    const float t = math::InverseLerp(measure.distances[to - 1], measure.distances[to], distance);
    return {math::Lerp(points[to - 1], points[to], t),
            glm::normalize(math::Lerp(measure.directions[to - 1], measure.directions[to], t))};
}

float LaneGraph::Project(int lane, const Vec3& position) const {
    const std::vector<Vec3>& points = _lanes[lane].points;
    const std::vector<float>& distances = _measures[lane].distances;
    float nearest = math::Infinity;
    float result = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec3 step = points[i] - points[i - 1];
        const float t = glm::dot(position - points[i - 1], step) / math::LengthSquared(step);
        const float away = math::LengthSquared(position - math::Lerp(points[i - 1], points[i], t));
        if (away < nearest) {
            nearest = away;
            result = math::Lerp(distances[i - 1], distances[i], t);
        }
    }
    return result;
}

bool LaneGraph::Conflict(int crossing, int other) const {
    return std::ranges::count(_measures[crossing].conflicts, other) > 0;
}

const Waypoint* LaneGraph::ClosestWaypoint(const Vec3& position) const {
    const auto closest = std::ranges::min_element(
        _waypoints, {}, [&](const Waypoint& waypoint) { return math::LengthSquared(waypoint.position - position); });
    return closest == _waypoints.end() ? nullptr : &*closest;
}

void LaneGraph::MeasureLanes() {
    for (const Lane& lane : _lanes) {
        Measure& measure = _measures.emplace_back();
        const std::size_t last = lane.points.size() - 1;
        float distance = 0.0f;
        for (std::size_t i = 0; i <= last; ++i) {
            const Vec3& before = lane.points[i > 0 ? i - 1 : 0];
            distance += glm::distance(before, lane.points[i]);
            measure.distances.push_back(distance);
            // The heading at a point runs from the point before it to the one after, which spreads
            // a bend over both segments. The two ends have a neighbour on one side only and use
            // that.
            measure.directions.push_back(math::Normalized(lane.points[std::min(i + 1, last)] - before));
        }
    }
    // A crossing starts and ends as its roads point, so that a car's heading never jumps.
    for (std::size_t lane = 0; lane < _lanes.size(); ++lane) {
        // Only the headings of crossings change, the first to match the road before and the last
        // to match the road after, so the order of the lanes doesn't matter.
        for (const int next : _lanes[lane].next) {
            if (_lanes[lane].IsCrossing()) {
                _measures[lane].directions.back() = _measures[next].directions.front();
            } else {
                _measures[next].directions.front() = _measures[lane].directions.back();
            }
        }
    }
}

void LaneGraph::FindConflicts() {
    const int count = static_cast<int>(_lanes.size());
    for (int lane = 0; lane < count; ++lane) {
        // Stopping short of `lane` meets each pair once, so the conflict is entered on both sides
        // here.
        for (int other = 0; _lanes[lane].IsCrossing() && other < lane; ++other) {
            if (_lanes[other].junction == _lanes[lane].junction && PassClose(lane, other)) {
                _measures[lane].conflicts.push_back(other);
                _measures[other].conflicts.push_back(lane);
            }
        }
    }
}

bool LaneGraph::PassClose(int lane, int other) const {
    // Rounding up keeps the probes at most 2 m apart, with both ends included: 9 m gives 5 steps
    // of 1.8 m.
    const int steps = math::CeilToInt(Length(lane) / ConflictProbeStep);
    for (int step = 0; step <= steps; ++step) {
        const Vec3 probe = PointAt(lane, Length(lane) * static_cast<float>(step) / static_cast<float>(steps)).position;
        if (glm::distance(probe, PointAt(other, Project(other, probe)).position) < PassingClearance) {
            return true;
        }
    }
    return false;
}

void LaneGraph::PlaceWaypoints() {
    std::vector<int> firstOfLane(_lanes.size());
    std::vector<int> laneEnds;
    for (int lane = 0; lane < static_cast<int>(_lanes.size()); ++lane) {
        if (_lanes[lane].IsCrossing()) {
            continue;
        }
        firstOfLane[lane] = static_cast<int>(_waypoints.size());
        // Each waypoint stands in the middle of an equal piece of the lane: 30 m gives 3 pieces,
        // with waypoints at 5, 15 and 25 m.
        const int count = math::CeilToInt(Length(lane) / WaypointSpacing);
        for (int i = 0; i < count; ++i) {
            const float distance = Length(lane) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            _waypoints.push_back({.name = fmt::format("{} {}", _lanes[lane].name, i + 1),
                                  .position = PointAt(lane, distance).position,
                                  .neighbours = {static_cast<int>(_waypoints.size()) + 1},
                                  .lane = lane,
                                  .distance = distance});
        }
        laneEnds.push_back(static_cast<int>(_waypoints.size()) - 1);
    }
    // So far the last waypoint of a lane names whichever index comes next. Its real neighbours lie
    // beyond the crossings, and can be looked up only once every road lane has its first index.
    for (const int end : laneEnds) {
        Waypoint& waypoint = _waypoints[end];
        waypoint.neighbours.clear();
        for (const int crossing : _lanes[waypoint.lane].next) {
            waypoint.neighbours.push_back(firstOfLane[_lanes[crossing].next.front()]);
        }
    }
}

} // namespace tolvane
