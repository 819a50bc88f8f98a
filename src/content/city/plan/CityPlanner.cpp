/*
 * Runs the planning steps in a fixed order and holds the small helpers with which they add to the
 * plan. The first call of Get draws up the plan, and later calls return the same one. Roads come
 * first, since lanes, blocks and signs are derived from them.
 */
#include "content/city/plan/CityPlanner.h"

#include "services/traffic/LaneGraph.h"

namespace tolvane {

const CityPlan& CityPlan::Get() {
    static const CityPlan plan = CityPlanner().Plan();
    return plan;
}

Rect Block::Lots() const {
    return area.Expanded(-city::PavementWidth);
}

CityPlan CityPlanner::Plan() && {
    PlanGrid();
    PlanRing();
    PlanSpurs();
    PlanHillRoad();
    // The lanes are made from the roads as they stand here, so a road added later would have none.
    _plan.lanes = std::make_shared<LaneGraph>(_plan.roads.MakeLanes());

    // The places to play come before the scenery, which keeps clear of them.
    PlanSpawns();
    PlanCoins();
    PlanZones();
    PlanCourses();
    PlanJumpStrips();

    PlanBlocks();
    PlanBelt();
    PlanJunctionSigns();

    PlanHarbour();
    PlanSeafront();
    PlanAirfield();
    PlanDriftYard();
    PlanStuntPark();
    PlanHills();
    PlanMeadows();
    return std::move(_plan);
}

Building& CityPlanner::AddBuilding(Building::Kind kind, const Rect& footprint, int floors, Side front) {
    // The seed comes from the shared random sequence, so one more building changes every later
    // draw.
    return _plan.buildings.emplace_back(Building{.kind = kind,
                                                 .footprint = footprint,
                                                 .floors = floors,
                                                 .front = front,
                                                 .seed = static_cast<std::uint32_t>(_random.Next())});
}

Fixture& CityPlanner::Add(Fixture::Kind kind, const Vec3& position, float yaw, int variant) {
    return _plan.fixtures.emplace_back(Fixture{.kind = kind, .position = position, .yaw = yaw, .variant = variant});
}

void CityPlanner::Plant(Fixture::Kind kind, const Vec3& position, float scale) {
    // The reference is good only until the next fixture is added, as the list may move when it
    // grows.
    Fixture& plant = Add(kind, position);
    plant.yaw = _random.Range(0.0f, 360.0f);
    plant.scale = scale * _random.Range(0.85f, 1.2f);
    plant.variant = _random.Range(0, 1000);
}

void CityPlanner::AddPropRow(PropPlace::Kind kind, const Vec3& from, const Vec3& to, int count) {
    for (int i = 0; i < count; ++i) {
        // Needs a count of at least two; three props stand at 0, 0.5 and 1 of the way.
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        _plan.props.push_back({kind, math::Lerp(from, to, t), math::Yaw(to - from) + 90.0f});
    }
}

} // namespace tolvane
