/*
 * Steps the traffic simulation directly, without scene or physics, and checks that cars keep
 * apart, keep moving and rejoin a lane only where there is room. MakeFlow builds a flow over the
 * city's lanes; each test then calls Step in a loop and reads the cars' states and poses from
 * Cars. The last test needs no flow and walks the waypoints of the lane graph itself.
 */
#include "services/traffic/TrafficFlow.h"
#include "content/city/CityPlan.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

constexpr float Step = 0.02f;
const TrafficFlow::Player OutOfTheWay{{{0.0f, -50.0f, 0.0f}}};

/// Nobody is ever taken back, so a jam can't hide behind the pool.
TrafficFlow MakeFlow(int cars, float radius) {
    TrafficOptions options;
    options.farthestSpawn = radius;
    options.keepRange = options.removeRange = options.patience = math::Infinity;
    return {CityPlan::Get().lanes, cars, options, [](const Vec3&) { return false; }, 7};
}

/// Both as rectangles of 2.1 by 5.6 m.
bool Touch(const Pose& a, const Pose& b) {
    // A cheap way out before the exact test: a car's half diagonal is about 2.99 m, so two centres
    // over 5.98 m apart can't touch.
    if (std::abs(b.position.x - a.position.x) > 6.0f || std::abs(b.position.z - a.position.z) > 6.0f) {
        return false;
    }
    const Vec3 apart = b.position - a.position;
    // Half the car's extent along an axis. Along the shared forward axis of two cars in line, the
    // reaches add up to 2.8 + 2.8 = 5.6 m, one car length.
    const auto reach = [](const Pose& car, const Vec3& axis) {
        return 1.05f * std::abs(glm::dot(car.Right(), axis)) + 2.8f * std::abs(glm::dot(car.Forward(), axis));
    };
    // Rectangles are apart as soon as one of their four side directions shows a gap, so touching
    // needs an overlap on all of them. Cars 3 m or more apart in height are on different levels.
    return std::abs(apart.y) < 3.0f &&
           std::ranges::all_of(
               std::array{a.Right(), a.Forward(), b.Right(), b.Forward()},
               [&](const Vec3& axis) { return std::abs(glm::dot(apart, axis)) < reach(a, axis) + reach(b, axis); });
}

TEST(TrafficFlow, FourTimesTheUsualTrafficNeitherCollidesNorJamsInTenMinutes) {
    TrafficFlow flow = MakeFlow(80, 300.0f);
    float longestWait = 0.0f;
    // 30,000 steps of 0.02 s are ten minutes.
    for (int step = 0; step < 30'000; ++step) {
        flow.Step(Step, OutOfTheWay);
        const auto cars = flow.Cars();
        // Comparing all pairs is costly, so it happens every 15th step, or 0.3 s. With j below i,
        // each pair is compared once.
        for (std::size_t i = 0; step % 15 == 0 && i < cars.size(); ++i) {
            if (cars[i].state != TrafficFlow::State::Driving) {
                continue;
            }
            longestWait = std::max(longestWait, cars[i].standingFor);
            for (std::size_t j = 0; j < i; ++j) {
                ASSERT_FALSE(cars[j].state == TrafficFlow::State::Driving && Touch(cars[i].pose, cars[j].pose))
                    << "cars " << i << " and " << j << " at step " << step;
            }
        }
    }
    EXPECT_EQ(flow.CarsOnRoad(), 80);
    // A lower bound as well: if no car ever waited, the test would say nothing about giving way.
    EXPECT_GT(longestWait, 1.0f) << "Nobody ever had to give way.";
    EXPECT_LT(longestWait, 25.0f);
}

TEST(TrafficFlow, CarsQueueBehindAParkedPlayerWithoutHoldingUpTheJunctionAhead) {
    // In the northbound lane, just short of the central crossroads.
    const TrafficFlow::Player parked{{{RoadNetwork::LaneOffset, 0.0f, -20.0f}}};
    TrafficFlow flow = MakeFlow(60, 200.0f);
    float nearestInLane = math::Infinity;
    float longestWaitAcross = 0.0f;
    for (int step = 0; step < 9'000; ++step) {
        flow.Step(Step, parked);
        for (const TrafficFlow::Car& car : flow.Cars()) {
            const Vec3 offset = car.pose.position - parked.pose.position;
            // Behind the player in its own lane: less than 1 m to the side and at a smaller z, as
            // the lane runs towards +z.
            if (car.state == TrafficFlow::State::Driving && std::abs(offset.x) < 1.0f && offset.z < 0.0f) {
                nearestInLane = std::min(nearestInLane, -offset.z);
            }
            // Cars near z = 0 are on the street that crosses ahead of the player; their waits show
            // whether the queue blocks the junction.
            if (car.state == TrafficFlow::State::Driving && std::abs(car.pose.position.z) < 5.0f &&
                std::abs(offset.x) < 30.0f) {
                longestWaitAcross = std::max(longestWaitAcross, car.standingFor);
            }
        }
    }
    EXPECT_NEAR(nearestInLane, TrafficOptions().obstacleGap, 1.5f);
    EXPECT_LT(longestWaitAcross, 15.0f);
}

/// Thrown beside its lane and left standing the right way round: by its line it would wait for its turn in the
/// junction.
TEST(TrafficFlow, AKnockedCarRejoinsItsLaneOnlyShortOfItsLine) {
    const LaneGraph& lanes = *CityPlan::Get().lanes;
    for (const float beforeTheLine : {1.0f, 45.0f}) { // m
        SCOPED_TRACE(beforeTheLine);
        TrafficFlow flow = MakeFlow(1, 300.0f);
        for (int step = 0; step < 100 && flow.Cars()[0].state != TrafficFlow::State::Driving; ++step) {
            flow.Step(Step, OutOfTheWay);
        }
        const TrafficFlow::Car& car = flow.Cars()[0];
        // A path can begin with a crossing inside a junction; the lane to test is then the one
        // after it.
        const int lane = lanes[car.path[0]].IsCrossing() ? car.path[1] : car.path[0];
        ASSERT_GT(lanes.Length(lane), 60.0f);
        // Counted back from the lane's end: first to the stop line, then 1 m or 45 m more. The
        // length check above makes sure that 45 m fits.
        const LaneGraph::Point point =
            lanes.PointAt(lane, lanes.Length(lane) - TrafficOptions().stopLine - beforeTheLine);
        flow.SetLoose(0, {point.position + glm::cross(math::Up, point.direction) * 9.0f,
                          math::LookRotation(point.direction, math::Up)});
        const bool rejoined = flow.TryRejoin(0) && car.path[0] == lane;
        // At 1 m the car must be refused, at 45 m it must be taken back onto the same lane.
        EXPECT_EQ(rejoined, beforeTheLine > 10.0f);
        // Up to 60 s to reach the junction; the loop ends as the car's path moves on to a
        // crossing.
        for (int step = 0; rejoined && step < 3'000 && !lanes[car.path[0]].IsCrossing(); ++step) {
            flow.Step(Step, OutOfTheWay);
        }
        if (rejoined) {
            EXPECT_LT(glm::length(car.stray), 2.0f) << "it is back in its lane as it comes to the junction";
        }
    }
}

TEST(LaneGraph, EveryWaypointLeadsOnAlongItsRoadAndAllCanBeReached) {
    const LaneGraph& lanes = *CityPlan::Get().lanes;
    const auto waypoints = lanes.Waypoints();
    std::vector<bool> reached(waypoints.size());
    // A search from waypoint 0, which isn't marked at the start: it counts as reached only if some
    // other waypoint leads back to it.
    for (std::vector<int> open{0}; !open.empty();) {
        const Waypoint& waypoint = waypoints[open.back()];
        open.pop_back();
        ASSERT_FALSE(waypoint.neighbours.empty()) << waypoint.name;
        // Only the first neighbour has to lie ahead, within 60 degrees of the lane's direction;
        // the others may turn off.
        const Vec3 ahead = waypoints[waypoint.neighbours.front()].position - waypoint.position;
        EXPECT_LT(math::Angle(ahead, lanes.PointAt(waypoint.lane, waypoint.distance).direction), 60.0f)
            << waypoint.name;
        for (const int next : waypoint.neighbours) {
            if (!reached[next]) {
                reached[next] = true;
                open.push_back(next);
            }
        }
    }
    EXPECT_EQ(std::ranges::count(reached, false), 0);
}

} // namespace
} // namespace tolvane
