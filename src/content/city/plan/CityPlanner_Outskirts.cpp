/*
 * Fills the plan outside the street grid: harbour, seafront, airfield, drift yard, stunt park,
 * hills and meadows, each appended to the lists in _plan from fixed coordinates in metres with
 * some variation drawn from _random. PlanHills reads the terrain and looks up "Ridge Road", so
 * PlanHillRoad has to run before it. PlanHills and PlanMeadows scatter plants through
 * IsOpenCountry, which judges a point by the yards, strips, roads, buildings, coins and fixtures
 * already in the plan. Whatever must stay free of trees therefore has to be added before those two
 * run.
 */
#include "content/city/plan/CityPlanner.h"

#include "content/modelling/Noise.h"
#include "content/modelling/Outline.h"

#include <algorithm>

namespace tolvane {
namespace {

using enum Fixture::Kind;
using Prop = PropPlace::Kind;

// Map rectangles keep world z in y, so this is the low-z edge of the plain, its southern one.
constexpr float Shore = city::Plain.y;

Vec3 OnPlain(float x, float z) {
    return {x, 0.0f, z};
}

// Two opposite corners of the strip go from its own frame, with x across and z along, to the map,
// and min and max put them in order. A strip that starts at z 545 with yaw 180 and is 700 m long
// reaches back to z -155, so its near corner holds the larger z. The rectangle fits the strip
// exactly at quarter turns, which is what PlanJumpStrips uses; at a slanted yaw it would not.
Rect FootprintOf(const JumpStrip& strip) {
    const Pose start = strip.start.ToPose();
    const Vec2 near = OnMap(start.TransformPoint({-strip.width * 0.5f, 0.0f, 0.0f}));
    const Vec2 far = OnMap(start.TransformPoint({strip.width * 0.5f, 0.0f, strip.length}));
    return Rect::FromMinMax(glm::min(near, far), glm::max(near, far));
}

} // namespace

void CityPlanner::PlanHarbour() {
    _plan.yards.push_back({Area(city::QuayWest - 12.0f, Shore, city::QuayEast + 12.0f, -450.0f), Cover::Concrete});
    _plan.yards.push_back({Area(30.0f, -450.0f, 330.0f, -390.0f), Cover::Concrete});
    // This yard and the next start at z -660 and -600 and end at the shore, so they are two arms
    // that reach out to either side of the ship. The lighthouse stands midway across the western
    // arm, 7 m from its end.
    _plan.yards.push_back({Area(city::QuayWest - 12.0f, -660.0f, city::QuayWest + 4.0f, Shore), Cover::Concrete});
    _plan.yards.push_back({Area(city::QuayEast - 4.0f, -600.0f, city::QuayEast + 12.0f, Shore), Cover::Concrete});
    Add(Lighthouse, OnPlain(city::QuayWest - 4.0f, -653.0f));
    Add(Ship, {170.0f, city::SeaLevel, -557.0f}, 270.0f);
    for (const float x : {110.0f, 170.0f, 230.0f}) {
        Add(Crane, OnPlain(x, -527.0f), 180.0f);
    }

    // Stacks with lanes between them, two lanes wide where the road comes in.
    for (const float z : {-405.0f, -437.0f, -468.0f}) {
        // Neighbours are 30 m apart except for the step from 138 to 222, whose middle is x 180,
        // where PlanSpurs brings in Dock Gate.
        for (const float x : {48.0f, 78.0f, 108.0f, 138.0f, 222.0f, 252.0f, 282.0f, 312.0f}) {
            for (int row = -1; row <= 1; ++row) {
                // The middle row of a stack starts at two containers and the outer rows at one.
                const int height = _random.Range(row == 0 ? 2 : 1, 4);
                for (int level = 0; level < height; ++level) {
                    // Levels and rows are both 2.7 m apart: the third level stands at 5.4 m, and
                    // the outer rows of the stack at z -405 are centred on -407.7 and -402.3. The
                    // shift in x is drawn for each container, so a pile looks uneven.
                    const Vec3 position{x + _random.Range(-0.4f, 0.4f), 2.7f * static_cast<float>(level),
                                        z + 2.7f * static_cast<float>(row)};
                    Add(Container, position, 90.0f, _random.Range(0, 100));
                }
            }
        }
    }
    for (const float x : {-30.0f, 63.0f, 160.0f, 267.0f, 345.0f}) {
        Add(Floodlight, OnPlain(x, -477.0f), 180.0f);
    }
    AddBuilding(Building::Kind::Warehouse, Area(345.0f, -474.0f, 390.0f, -453.0f), 2, Side::South);
    for (const Vec2& tank : {Vec2(356.0f, -425.0f), Vec2(386.0f, -425.0f), Vec2(371.0f, -398.0f)}) {
        Add(StorageTank, AtHeight(tank, 0.0f));
    }
    // Stands in the lane between the first two lines of stacks, whose facing rows are centred on z
    // -407.7 and -434.3. The "Containers" coin lies in the same lane, so a change to the stacks
    // concerns both.
    _plan.ramps.push_back({.foot = OnPlain(150.0f, -421.0f), .yaw = 90.0f, .length = 11.0f, .height = 1.8f});
    AddPropRow(Prop::Barrel, OnPlain(60.0f, -452.0f), OnPlain(126.0f, -452.0f), 10);
    AddPropRow(Prop::Crate, OnPlain(234.0f, -452.0f), OnPlain(300.0f, -452.0f), 10);
    AddPropRow(Prop::Crate, OnPlain(237.0f, -426.0f), OnPlain(237.0f, -416.0f), 5);
    AddPropRow(Prop::Barrier, OnPlain(-16.0f, -534.0f), OnPlain(16.0f, -534.0f), 9);
}

void CityPlanner::PlanSeafront() {
    // The harbour's concrete begins at this same x, so the two surfaces meet without a gap or an
    // overlap.
    constexpr float East = city::QuayWest - 12.0f;
    // Road, promenade and beach lie side by side from north to south and share their edges at z
    // -490 and -502. The sand alone goes on west of x -380, to the edge of the plain.
    _plan.yards.push_back({Area(-380.0f, -490.0f, East, -450.0f), Cover::Asphalt});
    _plan.yards.push_back({Area(-380.0f, -502.0f, East, -490.0f), Cover::Paving});
    _plan.yards.push_back({Area(city::Plain.x, Shore, East, -502.0f), Cover::Sand});
    _plan.yards.push_back({Area(-170.0f, -450.0f, -80.0f, -430.0f), Cover::Paving});
    _plan.yards.push_back({Area(-370.0f, -450.0f, -190.0f, -422.0f), Cover::Paving});
    Add(FerrisWheel, OnPlain(-230.0f, -434.0f));
    Add(Billboard, OnPlain(-45.0f, -444.0f), 180.0f, 1);
    PlanParade(Area(-170.0f, -445.0f, -80.0f, -430.0f));
    PlanParade(Area(-360.0f, -445.0f, -270.0f, -430.0f));
    // Six metres apart, from x -395 west to -473, which is beyond the western end of the
    // promenade.
    for (int i = 0; i < 14; ++i) {
        Add(BeachHut, OnPlain(-395.0f - 6.0f * static_cast<float>(i), -499.0f), 180.0f, i);
    }
    for (const float x : {-112.0f, -118.0f, -145.0f, -208.0f, -214.0f, -271.0f, -331.0f}) {
        _plan.parkedCars.push_back(Pose::Facing(OnPlain(x - 0.5f, -486.8f), 180.0f));
    }
    for (float x = -372.0f; x < East; x += 21.0f) {
        Plant(Palm, OnPlain(x, -499.0f), 1.1f);
        Add(Bench, OnPlain(x + 4.0f, -499.0f), 180.0f);
        const Vec3 shade = OnPlain(x + _random.Range(-5.0f, 5.0f), _random.Range(-537.0f, -528.0f));
        Add(Parasol, shade, 0.0f, _random.Range(0, 100));
    }
    AddPropRow(Prop::Bin, OnPlain(-360.0f, -492.0f), OnPlain(-108.0f, -492.0f), 7);
    for (const Vec2& berth : {Vec2(-130, -600), Vec2(-205, -640), Vec2(-330, -610), Vec2(10, -610), Vec2(640, -200)}) {
        const float yaw = _random.Range(40.0f, 140.0f);
        Add(Yacht, AtHeight(berth, city::SeaLevel), yaw, _random.Range(0, 100));
    }
}

/// A row of shops that looks out to sea.
void CityPlanner::PlanParade(const Rect& area) {
    // The area is split evenly, so the 90 m parades of PlanSeafront get shops 15 m wide.
    constexpr int Count = 6;
    // Taken before the loop, so that it is the index of the parade's first shop and
    // FindSharedWalls can be told where the new buildings start.
    const std::size_t first = _plan.buildings.size();
    const float width = area.width / Count;
    for (int i = 0; i < Count; ++i) {
        const Rect footprint{area.x + width * static_cast<float>(i), area.y, width, area.height};
        Building& building = AddBuilding(Building::Kind::Terrace, footprint, _random.Range(2, 5), Side::South);
        building.onStreet[Side::South] = true;
        // The outer shops alone have a free end wall; the sides between shops touch a neighbour
        // and must not count as street fronts.
        building.onStreet[Side::West] = i == 0;
        building.onStreet[Side::East] = i == Count - 1;
    }
    // Has to wait until the whole row is in the list, because a shop's eastern neighbour is added
    // after it.
    FindSharedWalls(first);
}

/// Posters and flags along a yard's edge, facing in.
void CityPlanner::LineYard(const Rect& yard, Side side, float from, float to) {
    // Positions along a side are measured from its middle, so a side of 210 m runs from -105 to
    // 105. The count is cut to whole panels of 12 m: from -102 to 84 gives 15, and the last 6 m
    // stay bare. A range shorter than one panel gets nothing.
    const int count = static_cast<int>((to - from) / 12.0f);
    for (int i = 0; i < count; ++i) {
        const float along = from + 12.0f * (static_cast<float>(i) + 0.5f);
        // The integer division gives neighbours in pairs the same poster: 0, 0, 1, 1 up to 3, 3,
        // then 0 again.
        Add(Hoarding, AtHeight(SidePoint(yard, side, along, -0.5f), 0.0f), YawOf(side) + 180.0f, i / 2 % 4);
        Add(Flag, AtHeight(SidePoint(yard, side, along, -2.0f), 0.0f), YawOf(side) + 160.0f, i);
    }
}

void CityPlanner::PlanAirfield() {
    _plan.yards.push_back({city::Runway, Cover::Asphalt});
    // The apron begins at RampFoot, where PlanRing lets the East Exit come down to the ground.
    _plan.yards.push_back({Area(city::RampFoot, -230.0f, city::Runway.x, 230.0f), Cover::Concrete});
    _plan.yards.push_back({Area(city::QuayEast + 12.0f, -480.0f, city::Runway.x, -456.0f), Cover::Concrete});
    // The hangars are 38 m wide and back away from the middle: z from -66 to 66 stays free around
    // the East Exit, which arrives at z 0.
    for (const float z : {-140.0f, -85.0f, 85.0f}) {
        AddBuilding(Building::Kind::Hangar, Area(410.0f, z - 19.0f, city::RampFoot, z + 19.0f), 2, Side::East);
    }
    Add(ControlTower, OnPlain(436.0f, 145.0f));
    Add(Aeroplane, OnPlain(459.0f, -112.0f), 70.0f, 0);
    Add(Aeroplane, OnPlain(459.0f, 50.0f), 110.0f, 1);
    Add(Aeroplane, OnPlain(459.0f, 118.0f), 90.0f, 2);
    Add(Windsock, OnPlain(544.0f, -400.0f), 45.0f);
    Add(Windsock, OnPlain(544.0f, 20.0f), 45.0f);
    // This row and the next stand 2 m inside the southern and northern ends of the apron.
    AddPropRow(Prop::Cone, OnPlain(453.0f, -228.0f), OnPlain(484.0f, -228.0f), 8);
    AddPropRow(Prop::Cone, OnPlain(453.0f, 228.0f), OnPlain(484.0f, 228.0f), 8);
    AddPropRow(Prop::Barrel, OnPlain(454.0f, -60.0f), OnPlain(454.0f, -48.0f), 5);
}

void CityPlanner::PlanDriftYard() {
    const Rect yard = Area(-590.0f, -250.0f, -400.0f, -40.0f);
    _plan.yards.push_back({yard, Cover::Asphalt});
    LineYard(yard, Side::West, -102.0f, 84.0f);
    // The eastern side is lined in two parts. Positions on it count southwards from the middle at
    // z -145, so the gap from 18 to 54 lies at z -163 to -199, around the gateway at -180.
    LineYard(yard, Side::East, -102.0f, 18.0f);
    LineYard(yard, Side::East, 54.0f, 102.0f);
    // Fills the 80 m between this yard and the stunt park, which begins at z 40, and reaches east
    // to the foot of the western exit.
    _plan.yards.push_back({Area(-590.0f, -40.0f, -city::RampFoot, 40.0f), Cover::Asphalt});
    Add(Gateway, OnPlain(-398.0f, -180.0f), 90.0f, 0);
    Add(Grandstand, OnPlain(-601.0f, -145.0f), 90.0f);
    Add(Billboard, OnPlain(-596.0f, 0.0f), 90.0f, 2);
    Add(Billboard, OnPlain(-495.0f, -258.0f), 0.0f, 3);
    for (const Vec2& corner : {Vec2(-593, -253), Vec2(-397, -253), Vec2(-397, -37), Vec2(-593, -60)}) {
        // The vector from the corner to the middle of the yard gives the yaw, so the lights face
        // inwards. The same point has to move with the yard.
        Add(Floodlight, AtHeight(corner, 0.0f), math::Yaw(AtHeight(Vec2(-495.0f, -145.0f) - corner, 0.0f)));
    }
    // Runs from x -582 to -408, 2 m outside the southern edge.
    for (int i = 0; i < 30; ++i) {
        Add(TyreStack, OnPlain(-582.0f + 6.0f * static_cast<float>(i), -252.0f), 0.0f, i);
    }
    // Two rings of cones to draw a figure of eight around.
    for (const float z : {-200.0f, -90.0f}) {
        // The rings are centred on the "DriftSouth" and "DriftNorth" coins; move them together.
        for (const Vec2& point : outline::Ellipse({-495.0f, z}, {7.0f, 7.0f}, 10)) {
            _plan.props.push_back({Prop::Cone, AtHeight(point, 0.0f)});
        }
    }
}

void CityPlanner::PlanStuntPark() {
    const Rect yard = Area(-590.0f, 40.0f, -400.0f, 240.0f);
    _plan.yards.push_back({yard, Cover::Concrete});
    LineYard(yard, Side::West, -72.0f, 96.0f);
    LineYard(yard, Side::East, -24.0f, 96.0f);
    Add(Hoop, OnPlain(-565.0f, 116.0f));
    // Add hands back the new fixture, which lets this hoop be shrunk after it has been placed.
    Add(Hoop, OnPlain(-465.0f, 118.0f)).scale = 0.75f;
    _plan.yards.push_back({Area(-590.0f, 240.0f, -400.0f, 380.0f), Cover::Dirt});
    Add(Gateway, OnPlain(-398.0f, 180.0f), 90.0f, 1);
    for (const Vec2& corner : {Vec2(-593, 60), Vec2(-397, 43), Vec2(-397, 237), Vec2(-593, 237)}) {
        Add(Floodlight, AtHeight(corner, 0.0f), math::Yaw(AtHeight(Vec2(-495.0f, 140.0f) - corner, 0.0f)));
    }
    // Ramps are lined up with what lies beyond them. The first climbs from z 70 to 94 and points
    // over the containers at 102 to 108 and through the hoop at 116. The second climbs to z 96 and
    // has a 22 m deck, whose middle, z 107 at 2.8 m, is where the "TableTop" coin hangs.
    _plan.ramps.insert(
        _plan.ramps.end(),
        {{.foot = OnPlain(-565.0f, 70.0f), .width = 12.0f, .length = 24.0f, .height = 5.0f},
         {.foot = OnPlain(-530.0f, 80.0f), .width = 12.0f, .length = 16.0f, .height = 2.8f, .deck = 22.0f},
         {.foot = OnPlain(-495.0f, 70.0f), .width = 10.0f, .length = 12.0f, .height = 1.8f},
         {.foot = OnPlain(-465.0f, 150.0f), .yaw = 180.0f, .width = 10.0f, .length = 15.0f, .height = 2.8f},
         {.foot = OnPlain(-425.0f, 85.0f), .width = 10.0f, .length = 11.0f, .height = 1.4f, .deck = 12.0f},
         {.foot = OnPlain(-450.0f, 212.0f), .yaw = 270.0f, .width = 10.0f, .length = 14.0f, .height = 2.2f}});
    for (const float z : {102.0f, 105.0f, 108.0f}) {
        Add(Container, OnPlain(-565.0f, z), 90.0f, _random.Range(0, 100));
    }
    // The middle value is the mound's height, not a position. It also sets the radius: 2.6 m gives
    // 18.4 m and 3.6 m gives 22.4 m, so higher mounds are wider. The "DirtHill" coin sits on the
    // 3.6 m one.
    for (const Vec3& hump : {Vec3(-555, 2.6f, 285), Vec3(-500, 1.7f, 275), Vec3(-445, 3.2f, 295), Vec3(-525, 3.6f, 340),
                             Vec3(-465, 1.9f, 350)}) {
        _plan.mounds.push_back({math::Flat(hump), 8.0f + 4.0f * hump.y, hump.y, Cover::Dirt});
        for (const float side : {-1.0f, 1.0f}) {
            // Reads the mound pushed just above, so the flags mark its western and eastern rim.
            Add(Flag, math::Flat(hump) + math::Right * (side * _plan.mounds.back().radius), 180.0f,
                side > 0.0f ? 0 : 2);
        }
    }
    AddPropRow(Prop::Crate, OnPlain(-501.0f, 128.0f), OnPlain(-489.0f, 128.0f), 7);
    AddPropRow(Prop::Barrel, OnPlain(-571.0f, 190.0f), OnPlain(-559.0f, 190.0f), 7);
    AddPropRow(Prop::Barrier, OnPlain(-520.0f, 205.0f), OnPlain(-520.0f, 219.0f), 5);

    // One on the seafront and one in the park.
    _plan.ramps.push_back({.foot = OnPlain(-300.0f, -470.0f), .yaw = 270.0f, .length = 11.0f, .height = 1.7f});
    // The park's ground is at kerb height, as its coins show, so the foot is lifted to match.
    _plan.ramps.push_back(
        {.foot = OnPlain(-180.0f, 60.0f) + math::Up * city::KerbHeight, .width = 7.0f, .length = 9.0f, .height = 1.2f});
}

void CityPlanner::PlanHills() {
    const Terrain& terrain = _plan.terrain;
    for (const Vec2& site : {Vec2(-335, 645), Vec2(-195, 655), Vec2(-60, 665), Vec2(85, 620), Vec2(205, 630),
                             Vec2(310, 540), Vec2(-690, 210), Vec2(-705, 30), Vec2(-690, -150)}) {
        _plan.turbines.push_back(
            {"Turbine", AtHeight(site, terrain.HeightAt(site)), site.x < -600.0f ? 115.0f : 195.0f});
    }
    const Road& ridge = _plan.roads.RoadNamed("Ridge Road");
    // Leaves out the first 70 m and the last 120 m, where the road joins the ring and the streets.
    // A spot that fails the checks is not tried again, so the row has gaps.
    for (float along = 70.0f; along < ridge.Length() - 120.0f; along += 7.0f) {
        const float side = _random.Chance(0.5f) ? 1.0f : -1.0f;
        const Vec2 point = OnMap(ridge.At(along).Across(side * _random.Range(15.0f, 30.0f)));
        // The town's side of the top stays open for the view.
        const bool blocksView = side < 0.0f && std::abs(point.x) < 130.0f && point.y > 520.0f;
        if (!blocksView && IsOpenCountry(point)) {
            // Conifers fill three of the five places. Sinking the plant by 0.2 m keeps its foot
            // from showing on the downhill side of a slope.
            Plant(_random.Pick(std::array{Conifer, Conifer, Conifer, LeafyTree, Rock}),
                  AtHeight(point, terrain.HeightAt(point) - 0.2f), 1.3f);
        }
    }
    // An upper limit, not a target: points that fail are dropped.
    for (int attempt = 0; attempt < 5200; ++attempt) {
        const Vec2 point{_random.Range(-880.0f, 540.0f), _random.Range(-500.0f, 860.0f)};
        // Depends on the point and a fixed seed and not on _random, so the woods form patches on a
        // scale of about 110 m and keep their places when other draws change.
        const bool isWood = noise::Smooth(point / 110.0f, 7) > 0.5f;
        // The height test leaves the flat plain to PlanMeadows. IsOpenCountry comes last because
        // it walks through long lists, and the cheaper tests spare most of that work.
        if (terrain.HeightAt(point) > 0.5f && (isWood || _random.Chance(0.1f)) && IsOpenCountry(point)) {
            const Fixture::Kind kind = isWood ? Conifer : (_random.Chance(0.5f) ? Rock : LeafyTree);
            Plant(kind, AtHeight(point, terrain.HeightAt(point) - 0.2f), 1.5f);
        }
    }
}

void CityPlanner::PlanMeadows() {
    const Vec2 min = city::Plain.Min();
    const Vec2 max{420.0f, city::Plain.Max().y}; // short of the airfield
    for (int attempt = 0; attempt < 3400; ++attempt) {
        const Vec2 point{_random.Range(min.x, max.x), _random.Range(min.y, max.y)};
        // A different seed and a finer scale than in PlanHills. Plants go in at height 0, since
        // the plain is level.
        if (noise::Smooth(point / 60.0f, 9) > 0.4f && IsOpenCountry(point)) {
            Plant(_random.Pick(std::array{LeafyTree, LeafyTree, LeafyTree, Conifer, Bush}), AtHeight(point, 0.0f),
                  1.35f);
        }
    }
}

/// Whether something may be planted there without being in anything's way.
bool CityPlanner::IsOpenCountry(const Vec2& point) const {
    constexpr float Margin = 7.0f;
    constexpr float TownReach = city::GridEdge + 55.0f;
    const auto covers = [&](const Rect& area) { return area.Expanded(Margin).Contains(point); };
    const auto isNear = [&](const Vec3& position, float reach) {
        return math::LengthSquared(OnMap(position) - point) < reach * reach;
    };
    const auto passes = [&](const Road& road) {
        // Streets that end at a junction lie within the town, which the reach test already rules
        // out. A street without one at its far end, such as those of PlanSpurs, has to be checked,
        // as do avenues, ring and hill road.
        const bool leavesTown = road.kind != RoadKind::Street || road.to < 0;
        for (std::size_t i = 1; leavesTown && i < road.points.size(); ++i) {
            const RoadPoint& from = road.points[i - 1];
            // A cheap circle around the segment's start, wide enough to hold all that is close to
            // the segment, decides whether the exact distance is worked out at all.
            if (isNear(from.position, road.points[i].distance - from.distance + from.halfWidth + Margin) &&
                outline::DistanceToSegment(point, OnMap(from.position), OnMap(road.points[i].position)) <
                    from.halfWidth + Margin) {
                return true;
            }
        }
        return false;
    };
    using std::ranges::none_of;
    // Being beyond the town's reach on one axis is enough, so the town is a square. The other
    // tests ignore height as well, so ground beneath the ring counts as road.
    return (std::abs(point.x) > TownReach || std::abs(point.y) > TownReach) &&
           none_of(_plan.yards, covers, &Yard::area) && none_of(_plan.jumpStrips, covers, FootprintOf) &&
           none_of(_plan.roads.Roads(), passes) && none_of(_plan.buildings, covers, &Building::footprint) &&
           none_of(_plan.coins, [&](const CityPlace& coin) { return isNear(coin.position, Margin); }) &&
           none_of(_plan.fixtures, [&](const Fixture& fixture) {
               // These spread far from their position, so they need more room than the usual
               // margin.
               const bool isLarge =
                   fixture.kind == FerrisWheel || fixture.kind == Grandstand || fixture.kind == StorageTank;
               return isNear(fixture.position, isLarge ? 30.0f : Margin);
           });
}

} // namespace tolvane
