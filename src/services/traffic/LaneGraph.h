#pragma once

#include "engine/math/Math.h"

#include <span>
#include <string>
#include <vector>

namespace tolvane {

/// One way to drive: along a road from one junction to the next, or across a junction.
///
/// The two kinds alternate: a road lane leads only to crossings, and a crossing to exactly one road lane.
struct Lane {
    std::string name;
    std::vector<Vec3> points; // on the surface; at least two
    float speedLimit = 12.0f; // m/s
    int junction = -1;        // the junction that it crosses; -1 for a road lane
    std::vector<int> next;    // the straightest first

    bool IsCrossing() const { return junction >= 0; }
};

/// A named point of a road lane. Its neighbours are the waypoints that a car reaches next, by index.
struct Waypoint {
    std::string name;
    Vec3 position;
    std::vector<int> neighbours;
    int lane = 0;
    float distance = 0.0f; // m along the lane
};

/// The lanes of a city, measured for driving along. Plain data that never changes once it is made.
class LaneGraph {
public:
    struct Point {
        Vec3 position;
        Vec3 direction;
    };

    explicit LaneGraph(std::vector<Lane> lanes);

    std::span<const Lane> Lanes() const { return _lanes; }
    const Lane& operator[](int lane) const { return _lanes[lane]; }
    float Length(int lane) const { return _measures[lane].distances.back(); }
    /// The distance is clamped to the lane.
    Point PointAt(int lane, float distance) const;
    /// How far along the lane its point nearest to `position` lies.
    float Project(int lane, const Vec3& position) const;
    /// Whether cars on these two crossings could touch. A crossing never conflicts with itself.
    bool Conflict(int crossing, int other) const;

    std::span<const Waypoint> Waypoints() const { return _waypoints; }
    /// Null only when there are no lanes.
    const Waypoint* ClosestWaypoint(const Vec3& position) const;

private:
    struct Measure {
        std::vector<float> distances;
        std::vector<Vec3> directions;
        std::vector<int> conflicts;
    };

    void MeasureLanes();
    void FindConflicts();
    bool PassClose(int lane, int other) const;
    void PlaceWaypoints();

    std::vector<Lane> _lanes;
    std::vector<Measure> _measures;
    std::vector<Waypoint> _waypoints;
};

} // namespace tolvane
