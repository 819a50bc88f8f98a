/*
 * Builds the road network in stages: the street grid, the raised ring with its ramps, the spurs to
 * the outer yards and the road over the hills. Stages find each other's junctions by position, and
 * the later ones use the result of FindJunction without a check, so PlanGrid has to run first.
 * Roads run from junction mouth to junction mouth, as lists of points that carry position, half
 * width and footing. PlanHillRoad ends by making the terrain from its own road, which the planting
 * on the hills depends on.
 */
#include "content/city/plan/CityPlanner.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

constexpr float Street = RoadNetwork::StreetHalfWidth;
constexpr float Avenue = RoadNetwork::AvenueHalfWidth;
constexpr float RingCornerRadius = 110.0f;

// The order has to match Side, clockwise from north.
constexpr BySide<const char*> SideNames{{"North", "East", "South", "West"}};

// The middle line in either direction is an avenue.
float GridHalfWidth(int line) {
    return line == 0 ? Avenue : Street;
}

// With a pitch of 90 m, column -2 and row 1 give (-180, 90).
Vec2 GridPoint(int column, int row) {
    return Vec2(column, row) * city::BlockPitch;
}

std::vector<RoadPoint> Straight(const Vec3& from, const Vec3& to, float halfWidth) {
    return {{from, halfWidth}, {to, halfWidth}};
}

/// Level at both ends, so that neither seam jolts.
std::vector<RoadPoint> Incline(const Vec3& from, const Vec3& to) {
    // Twenty steps make 21 points, both ends included. The map position moves evenly while the
    // height is eased, so the slope fades out at the seams.
    constexpr int Steps = 20;
    std::vector<RoadPoint> points;
    for (int i = 0; i <= Steps; ++i) {
        const float t = static_cast<float>(i) / Steps;
        points.push_back({AtHeight(math::Lerp(OnMap(from), OnMap(to), t), math::SmoothStep(from.y, to.y, t)), Avenue,
                          Footing::Embankment});
    }
    return points;
}

/// A point of the uniform cubic B-spline of four control points, whose curvature never jumps.
Vec3 Spline(std::span<const Vec3, 4> control, float t) {
    // The weights add up to 6. At t = 0 they are 1, 4, 1, 0 and at t = 1 they are 0, 1, 4, 1, so
    // one stretch ends exactly where the next begins. The curve passes near its control points and
    // in general not through them.
    const float s = 1.0f - t;
    return (control[0] * (s * s * s) + control[1] * (4.0f - 3.0f * t * t * (1.0f + s)) +
            control[2] * (4.0f - 3.0f * s * s * (1.0f + t)) + control[3] * (t * t * t)) /
           6.0f;
}

} // namespace

void CityPlanner::PlanGrid() {
    constexpr int Reach = city::GridReach;
    // Indexed by line + Reach, so both arrays need 2 * Reach + 1 names, with the avenue in the
    // middle.
    constexpr std::array northSouth{"Larch Street", "Mill Street", "Park Row",   "Harbour Avenue",
                                    "Bank Street",  "Dock Street", "Kite Street"};
    constexpr std::array eastWest{"Shore Road",   "Net Lane",    "Market Street", "Sunset Avenue",
                                  "Tower Street", "Garden Road", "Hillfoot Road"};
    const IVec2 parkCenter{-2, 1};
    RoadNetwork& roads = _plan.roads;
    for (int row = -Reach; row <= Reach; ++row) {
        for (int column = -Reach; column <= Reach; ++column) {
            // Without this junction the four roads that would meet there are missing too, which
            // joins four blocks into the park.
            if (IVec2(column, row) != parkCenter) {
                roads.AddJunction(AtHeight(GridPoint(column, row), 0.0f), {GridHalfWidth(column), GridHalfWidth(row)});
            }
        }
    }
    // Adds nothing if either end is missing, which is how the park stays free of roads. The half
    // turn picks the mouth of the far junction that looks back at the near one.
    const auto join = [&](const Vec2& start, Side heading, int line, std::string name) {
        const Junction* from = roads.FindJunction(start);
        const Junction* to = roads.FindJunction(start + DirectionOf(heading) * city::BlockPitch);
        if (from && to) {
            roads.AddRoad(std::move(name), line == 0 ? RoadKind::Avenue : RoadKind::Street,
                          Straight(from->Mouth(heading), to->Mouth(Turned(heading, 2)), GridHalfWidth(line)));
        }
    };
    for (int line = -Reach; line <= Reach; ++line) {
        for (int step = -Reach; step < Reach; ++step) {
            // Numbers go by position, from 1 to 6, and are not closed up at the park: Mill Street
            // has 1, 2, 3 and 6.
            const int number = step + Reach + 1;
            join(GridPoint(line, step), Side::North, line, fmt::format("{} {}", northSouth[line + Reach], number));
            join(GridPoint(step, line), Side::East, line, fmt::format("{} {}", eastWest[line + Reach], number));
        }
    }
}

void CityPlanner::PlanRing() {
    RoadNetwork& roads = _plan.roads;
    // All four crests come first, because a quarter ends at the crest of the next side.
    for (const Side side : AllSides) {
        roads.AddJunction(AtHeight(DirectionOf(side) * city::RingReach, city::RingHeight), {Avenue, Avenue});
    }
    for (const Side side : AllSides) {
        const Vec2 out = DirectionOf(side);
        const Vec2 along = DirectionOf(Turned(side, 1));
        const Junction& top = *roads.FindJunction(out * city::RingReach);
        roads.AddRoad(fmt::format("{} Ramp", SideNames[side]), RoadKind::Avenue,
                      Incline(roads.FindJunction(out * city::GridEdge)->Mouth(side), top.Mouth(Turned(side, 2))));
        // The northern crest has no exit, since the hill road leaves from there.
        if (side != Side::North) {
            roads.AddRoad(fmt::format("{} Exit", SideNames[side]), RoadKind::Avenue,
                          Incline(top.Mouth(side), AtHeight(out * city::RampFoot, 0.0f)));
        }

        // A quarter of the ring, clockwise: a straight, a bend and a straight.
        constexpr int StraightSteps = 6;
        constexpr int BendSteps = 18;
        // The bend is a quarter circle around (out + along) * BendStart. Its first point is out *
        // RingReach + along * BendStart, in line with the straight before it.
        constexpr float BendStart = city::RingReach - RingCornerRadius;
        std::vector<RoadPoint> points;
        const auto add = [&](const Vec2& point) {
            points.push_back({AtHeight(point, city::RingHeight), Avenue, Footing::Viaduct});
        };
        const auto straightAt = [](int step) {
            // Starts at the mouth of the crest's junction and stops 10 m short of the bend, so no
            // point is doubled where the two meet.
            return math::Lerp(Avenue, BendStart - 10.0f, static_cast<float>(step) / StraightSteps);
        };
        for (int step = 0; step <= StraightSteps; ++step) {
            add(out * city::RingReach + along * straightAt(step));
        }
        for (int step = 0; step <= BendSteps; ++step) {
            const float angle = 0.5f * math::Pi * static_cast<float>(step) / BendSteps;
            add((out + along) * BendStart + (out * std::cos(angle) + along * std::sin(angle)) * RingCornerRadius);
        }
        // Counts down, because this straight runs towards the next crest and has to end at its
        // mouth.
        for (int step = StraightSteps; step >= 0; --step) {
            add(along * city::RingReach + out * straightAt(step));
        }
        roads.AddRoad(fmt::format("{} Ring", SideNames[side]), RoadKind::Ring, std::move(points));
        // Takes the last road in the network, so no other road may be added between these two
        // calls.
        FurnishRing(roads.Roads().back(), side);
    }
}

/// Lamps on a quarter's barriers, and a sign over its ramp that says where it leads.
void CityPlanner::FurnishRing(const Road& quarter, Side side) {
    constexpr int Lamps = 20;
    for (int i = 0; i < Lamps; ++i) {
        // Lamps stand in the middle of 20 equal parts, the first at 2.5% of the length. This keeps
        // them off both ends, where the next quarter's lamps would crowd them.
        const RoadPoint point = quarter.At(quarter.Length() * (static_cast<float>(i) + 0.5f) / Lamps);
        const float flank = i % 2 == 0 ? 1.0f : -1.0f;
        Add(Fixture::Kind::StreetLamp, point.Across(flank * (Avenue - 0.28f), 0.9f), point.Yaw() - flank * 90.0f, 2);
    }
    // Signs 0 and 1 belong to the gateways of the drift yard and the stunt park, so the ring's
    // start at 2.
    Add(Fixture::Kind::Gateway, AtHeight(DirectionOf(side) * (city::GridEdge + 17.0f), 0.0f), YawOf(side) + 180.0f,
        2 + static_cast<int>(side));
}

/// The streets that pass under the ring to the yards outside it.
void CityPlanner::PlanSpurs() {
    struct Spur {
        const char* name;
        Vec2 junction;
        Side heading;
        // Measured from the city's centre, not from the junction.
        float reach;
    };
    for (const Spur& spur :
         {Spur{"Dock Gate", {180, -270}, Side::South, 390}, Spur{"Beach Road", {-180, -270}, Side::South, 450},
          Spur{"Hangar Lane", {270, -180}, Side::East, 450}, Spur{"Tower Lane", {270, 180}, Side::East, 450},
          Spur{"Drift Lane", {-270, -180}, Side::West, 400}, Spur{"Stunt Lane", {-270, 180}, Side::West, 400}}) {
        // Beach Road starts at z -270 and has a reach of 450, so it ends at z -450, on the edge of
        // the seafront's asphalt. A yard that moves needs a new reach here.
        const Vec2 end = spur.junction + DirectionOf(spur.heading) * (spur.reach - city::GridEdge);
        const Vec3 start = _plan.roads.FindJunction(spur.junction)->Mouth(spur.heading);
        _plan.roads.AddRoad(spur.name, RoadKind::Street, Straight(start, AtHeight(end, 0.0f), Street));
    }
}

/// From the ring's northern junction up over the ridge, and down to a street that passes under the ring.
void CityPlanner::PlanHillRoad() {
    constexpr float Top = city::RingHeight;
    constexpr float Start = city::RingReach + Avenue;
    constexpr float End = city::Plain.y + city::Plain.height;
    // The first three and the last three are evenly spaced, which pins the curve to the middle one.
    constexpr std::array<Vec3, 22> Control{{
        {0, Top, Start - 30}, {0, Top, Start},     {0, Top, Start + 30}, {0, 8.5f, 445},    {35, 11, 482},
        {100, 15, 470},       {165, 19, 462},      {228, 23, 490},       {230, 27, 556},    {165, 31, 580},
        {100, 35, 552},       {35, 38, 570},       {-25, 39, 610},       {-100, 37, 600},   {-160, 33, 575},
        {-225, 28, 606},      {-290, 22, 580},     {-280, 15, 510},      {-190, 6.5f, 492}, {-180, 0, End + 40},
        {-180, 0, End},       {-180, 0, End - 40},
    }};
    std::vector<RoadPoint> points;
    for (std::size_t first = 0; first + 4 <= Control.size(); ++first) {
        const std::span<const Vec3, 4> control(&Control[first], 4);
        // Aims at points no more than about 6.5 m apart: a 30 m gap gives 4.6, rounded up to 5
        // steps.
        const int steps = math::CeilToInt(glm::distance(control[1], control[2]) / 6.5f);
        // Stops before t = 1, which is the first point of the next stretch and would otherwise
        // appear twice.
        for (int step = 0; step < steps; ++step) {
            const Vec3 position = Spline(control, static_cast<float>(step) / static_cast<float>(steps));
            // Narrows from avenue to street between 5 and 55 m past the start. The limit to the
            // first stretches matters because z falls again on the way down to the town.
            const float narrowed = first < 3 ? math::InverseLerp(Start + 5.0f, Start + 55.0f, position.z) : 1.0f;
            points.push_back({position, math::SmoothStep(Avenue, Street, narrowed),
                              first < 2 ? Footing::Embankment : Footing::Hillside});
        }
    }
    // The loop leaves out the end of the last stretch, so it is added here, followed by a level
    // run to the street junction.
    points.push_back({{-180.0f, 0.0f, End}, Street});
    points.push_back({_plan.roads.FindJunction({-180.0f, city::GridEdge})->Mouth(Side::North), Street});
    _plan.roads.AddRoad("Ridge Road", RoadKind::Hill, std::move(points));
    // Must directly follow AddRoad, since the terrain is made from the last road in the list.
    _plan.terrain = Terrain(_plan.roads.Roads().back());
}

} // namespace tolvane
