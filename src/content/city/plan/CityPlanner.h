/*
 * Declares a builder that is used once: Plan runs the private steps, which all write into one
 * CityPlan and share one random sequence. Steps that place things along a block take a side and
 * distances measured from that side's middle. Since the draws are shared, the order of the steps
 * is part of the result.
 */
#pragma once

#include "content/city/CityPlan.h"
#include "engine/math/Random.h"

namespace tolvane {

/// Draws up the city's plan from a fixed seed. Its steps are split by concern over the CityPlanner_*.cpp files.
class CityPlanner {
public:
    // Callable only on a temporary or moved planner, because it moves the finished plan out.
    CityPlan Plan() &&;

private:
    // Roads
    void PlanGrid();
    void PlanRing();
    void FurnishRing(const Road& quarter, Side side);
    void PlanSpurs();
    void PlanHillRoad();

    // Blocks
    void PlanBlocks();
    void PlanBelt();
    // The flags tell which sides border a street; only those get pavement furniture.
    void AddBlock(const Rect& area, District district, const BySide<bool>& street);
    void PlanTowers(const Block& block);
    void PlanTerraces(const Block& block);
    void PlanTerraceRow(const Rect& lots, Side side, float from, float to, int tallest);
    void PlanHouses(const Block& block);
    void PlanHouse(const Rect& lots, Side side, float along);
    void PlanPark(const Block& block);
    void PlanPlaza(const Block& block);
    void PlanCarPark(const Block& block);
    void PlanWorks(const Block& block);
    void FurnishPavement(const Block& block, Side side);
    // Looks at the buildings from this index to the end of the list, so it must run before the
    // next block adds its own.
    void FindSharedWalls(std::size_t firstBuilding);
    void PlanJunctionSigns();

    // Outskirts
    void PlanHarbour();
    void PlanSeafront();
    void PlanParade(const Rect& area);
    void LineYard(const Rect& yard, Side side, float from, float to);
    void PlanAirfield();
    void PlanDriftYard();
    void PlanStuntPark();
    void PlanHills();
    void PlanMeadows();
    bool IsOpenCountry(const Vec2& point) const;

    // Places to play
    void PlanSpawns();
    void PlanCoins();
    void PlanZones();
    void PlanCourses();
    void PlanJumpStrips();

    Building& AddBuilding(Building::Kind kind, const Rect& footprint, int floors, Side front);
    Fixture& Add(Fixture::Kind kind, const Vec3& position, float yaw = 0.0f, int variant = 0);
    /// With a random turn, size and tint.
    void Plant(Fixture::Kind kind, const Vec3& position, float scale = 1.0f);
    void AddPropRow(PropPlace::Kind kind, const Vec3& from, const Vec3& to, int count);

    CityPlan _plan;
    // A fixed seed gives the same city on each run.
    Random _random{0x701'7A9E};
};

} // namespace tolvane
