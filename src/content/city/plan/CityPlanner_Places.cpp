/*
 * Places what the player meets: spawn points, markers, coins, zones, trial courses, the benchmark
 * route and jump strips. Most positions are typed in by hand, and their heights must match the
 * ground that other planning steps make: 0 on streets and yards, Kerb within blocks and the park,
 * Ring on the viaduct. PlanCoins and PlanCourses look up roads, so the network has to be complete
 * first, and PlanCourses also needs the spawn from PlanSpawns. Coins and jump strips keep trees
 * away through IsOpenCountry, so they belong before the planting.
 */
#include "content/city/plan/CityPlanner.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

constexpr float Kerb = city::KerbHeight;
constexpr float Ring = city::RingHeight;
constexpr float OuterLane = 7.6f; // m from an avenue's centre line

} // namespace

/// On Harbour Avenue, facing the towers, in the lane that traffic leaves free.
void CityPlanner::PlanSpawns() {
    _plan.spawn = {"VehicleSpawnPoint", {OuterLane, 0.0f, -236.0f}};
    // Eight rows of two, 8 m apart: places 1 and 2 share z -198, and places 15 and 16 share z
    // -254. Even indices take the outer lane and odd ones the inner.
    for (int i = 0; i < 16; ++i) {
        const int row = i / 2;
        const Vec3 position{i % 2 == 0 ? OuterLane : RoadNetwork::LaneOffset, 0.0f,
                            -198.0f - 8.0f * static_cast<float>(row)};
        // Names count from 1 while the index counts from 0.
        _plan.onlineSpawns.push_back({fmt::format("OnlineSpawn{}", i + 1), position});
    }
    // The first marker is 15 m in from the runway's southern end; the second is the middle of the
    // yard laid out in PlanDriftYard.
    _plan.markers = {{"RunwayStart", {city::Runway.Center().x, 0.0f, city::Runway.y + 15.0f}},
                     {"DriftYard", {-495.0f, 0.0f, -145.0f}, 270.0f}};
}

void CityPlanner::PlanCoins() {
    struct Coin {
        const char* name;
        Vec3 position;
    };
    const Road& ridge = _plan.roads.RoadNamed("Ridge Road");
    // Takes the height from the road as well, so these coins follow the ridge if its control
    // points change.
    const auto onRidge = [&](float share) { return ridge.At(ridge.Length() * share).position; };
    // A quarter of the ring is a straight, a bend and an equal straight, so half its length is the
    // middle of the bend. Across then moves the coin from the centre line into a lane.
    const auto onBend = [&](const char* name) {
        const Road& road = _plan.roads.RoadNamed(name);
        return road.At(road.Length() * 0.5f).Across(OuterLane);
    };
    // Quarters are named after the side they start from and run clockwise, which is why the
    // north-eastern coin asks for "North Ring" and the north-western one for "West Ring". Coins on
    // ramps and mounds repeat heights from PlanStuntPark, such as 2.8 for "TableTop" and 3.6 for
    // "DirtHill", and must be changed along with them.
    const std::initializer_list<Coin> coins{
        {"FirstLight", {OuterLane, 0, -190}}, // ahead of the places of an online room, never under one
        {"HarbourAvenue", {-OuterLane, 0, -125}},
        {"TowerCanyon", {OuterLane, 0, 135}},
        {"NorthAvenue", {-OuterLane, 0, 225}},
        {"SunsetEast", {135, 0, -OuterLane}},
        {"SunsetWest", {-135, 0, OuterLane}},
        {"Crossroads", {0, 0, 0}},
        {"Fountain", {47, Kerb, -61}},
        {"BankStreet", {90, 0, 135}},
        {"TowerStreet", {-45, 0, 90}},
        {"MarketAlley", {-135, Kerb, -135}},
        {"NetAlley", {47, Kerb, -225}},
        {"KiteAlley", {225, Kerb, 47}},
        {"GardenAlley", {-47, Kerb, 225}},
        {"MillAlley", {-225, Kerb, -47}},
        {"PetrolStation", {135, Kerb, -135}},
        {"WorksYard", {225, Kerb, -225}},
        {"ParkCrossing", {-180, Kerb, 92}},
        {"ParkKnoll", {-216, Kerb + 2.6f, 56}},
        {"Bandstand", {-146, Kerb, 112}},
        {"SouthWestCorner", {-270, 0, -270}},
        {"NorthEastCorner", {270, 0, 270}},
        {"NorthWestCorner", {-270, 0, 270}},
        {"RingNorthEast", onBend("North Ring")},
        {"RingSouthEast", onBend("East Ring")},
        {"RingSouthWest", onBend("South Ring")},
        {"RingNorthWest", onBend("West Ring")},
        {"RingHarbourCrest", {0, Ring, -city::RingReach}},
        {"RingAirfieldCrest", {city::RingReach, Ring, 0}},
        {"RidgeClimb", onRidge(0.2f)},
        {"RidgeTop", onRidge(0.5f)},
        {"RidgeHairpin", onRidge(0.72f)},
        {"Containers", {93, 0, -421}},
        {"UnderTheCrane", {170, 0, -527}},
        {"EastMole", {388, 0, -585}},
        {"Lighthouse", {-64, 0, -635}},
        {"FerrisWheel", {-230, 0, -456}},
        {"FarBeach", {-520, 0, -520}},
        {"RunwaySouth", {526, 0, -330}},
        {"RunwayEnd", {494, 0, 520}},
        {"Apron", {462, 0, -30}},
        {"ControlTower", {460, 0, 160}},
        {"DriftSouth", {-495, 0, -200}},
        {"DriftNorth", {-495, 0, -90}},
        {"TableTop", {-530, 2.8f, 107}},
        {"BigJump", {-565, 0, 160}},
        {"DirtHill", {-525, 3.6f, 340}},
        {"Underpass", {-360, 0, -180}},
    };
    for (const Coin& coin : coins) {
        // The prefix is added here, so the table holds bare names, and a lookup in the plan needs
        // the full one, such as "CoinFountain".
        _plan.coins.push_back({fmt::format("Coin{}", coin.name), coin.position});
    }
}

void CityPlanner::PlanZones() {
    using enum ZonePlace::Offer;
    // Three places for each offer. Assigning replaces whatever the list held, unlike the coins,
    // which are appended.
    _plan.zones = {
        {TimeTrial, {"TimeTrialPlaza", {26, Kerb, -68}}},
        {TimeTrial, {"TimeTrialAirfield", {460, 0, 24}}},
        {TimeTrial, {"TimeTrialPark", {-180, Kerb, 21}}},
        {JumpChallenge, {"JumpChallengeStuntPark", {-480, 0, 22}}},
        {JumpChallenge, {"JumpChallengeHarbour", {22, 0, -468}}},
        {JumpChallenge, {"JumpChallengeCarPark", {111, Kerb, -112}}},
        {WatchAndEarn, {"WatchAndEarnPlaza", {66, Kerb, -32}}},
        {WatchAndEarn, {"WatchAndEarnSeafront", {-155, 0, -460}}},
        {WatchAndEarn, {"WatchAndEarnDriftYard", {-480, 0, -22}}},
    };
}

void CityPlanner::PlanCourses() {
    const RoadNetwork& roads = _plan.roads;
    constexpr float Edge = city::GridEdge;
    constexpr float Reach = city::RingReach;
    // Stops are the positions of junctions, and neighbours in a list are joined by a road. No stop
    // may be {-180, 90}, because PlanGrid leaves that junction out for the park; "Park Lap" drives
    // around it. "Ring Run" takes the South Ramp up and then follows the East and North quarters
    // against the direction in which PlanRing draws them. "Ridge Road" goes from the ring's
    // northern crest straight to {-180, Edge}, the two ends of the hill road.
    _plan.trialCourses = {
        {"Avenue Sprint", roads.Route({{0, -270}, {0, -180}, {0, -90}, {0, 0}, {90, 0}, {180, 0}, {270, 0}})},
        {"Park Lap", roads.Route({{0, 0},
                                  {-90, 0},
                                  {-180, 0},
                                  {-270, 0},
                                  {-270, 90},
                                  {-270, 180},
                                  {-180, 180},
                                  {-90, 180},
                                  {-90, 90},
                                  {0, 90}})},
        {"Ring Run", roads.Route({{0, -180}, {0, -Edge}, {0, -Reach}, {Reach, 0}, {0, Reach}})},
        {"Tower Maze", roads.Route({{-90, -180},
                                    {-90, -90},
                                    {0, -90},
                                    {90, -90},
                                    {90, 0},
                                    {180, 0},
                                    {180, 90},
                                    {90, 90},
                                    {90, 180},
                                    {0, 180},
                                    {0, 90},
                                    {-90, 90},
                                    {-90, 0}})},
        {"Ridge Road", roads.Route({{0, 180}, {0, Edge}, {0, Reach}, {-180, Edge}, {-180, 180}})},
    };
    _plan.benchmarkRoute = roads.Route({{0, -270},
                                        {0, -180},
                                        {0, -90},
                                        {0, 0},
                                        {0, 90},
                                        {0, 180},
                                        {90, 180},
                                        {180, 180},
                                        {180, 90},
                                        {180, 0},
                                        {90, 0},
                                        {0, 0},
                                        {-90, 0},
                                        {-90, -90}},
                                       0.72f);
    // Starts the route where the vehicle stands, in the outer lane at z -236, which is 34 m past
    // the first stop and still short of the second. The spawn must be set by now, and the route
    // must not be empty.
    _plan.benchmarkRoute.front() = _plan.spawn.position;
}

void CityPlanner::PlanJumpStrips() {
    const float runway = city::Runway.Center().x;
    // Each entry is a start, a length and a width. Yaws are quarter turns, which FootprintOf
    // relies on. The two runway strips share a centre line and head towards each other: one covers
    // z -460 to 40, the other 545 down to -155.
    _plan.jumpStrips = {
        {{"Apron", {477, 0, -215}}, 430.0f, 20.0f},
        {{"Quay", {-50, 0, -499}, 90.0f}, 430.0f, 34.0f},
        {{"Beach", {-90, 0, -514}, 270.0f}, 480.0f, 20.0f},
        {{"Runway South", {runway, 0, -460}}, 500.0f, 40.0f},
        {{"Runway North", {runway, 0, 545}, 180.0f}, 700.0f, 40.0f},
    };
}

} // namespace tolvane
