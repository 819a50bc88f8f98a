/*
 * Fills the land between the streets with blocks and furnishes their kerbs and junctions.
 * PlanBlocks lays out the grid from a small map and PlanBelt the strips outside it; both hand each
 * area to AddBlock, which records the block, runs the step for its district, finds the walls that
 * its buildings share and then furnishes the sides on a street. Most places are given as a side, a
 * distance along it from its middle and an inset from its edge, so one piece of code serves all
 * four sides. The roads must be planned before, as the belt and the signs look up junctions.
 */
#include "content/city/plan/CityPlanner.h"

#include <algorithm>

namespace tolvane {
namespace {

using enum Fixture::Kind;

constexpr float TerraceDepth = 15.0f;
constexpr float AlleyWidth = 10.0f;
constexpr BySide<bool> AllRound{{true, true, true, true}};

Vec3 OnBlock(const Vec2& point) {
    return AtHeight(point, city::KerbHeight);
}

// Takes two opposite corners in either order. Points found from a side swap their lower and upper
// values as the side turns, so callers need not sort them.
Rect Between(const Vec2& corner, const Vec2& opposite) {
    return Rect::FromMinMax(glm::min(corner, opposite), glm::max(corner, opposite));
}

/// The lower and upper kerb lines between two grid streets.
Vec2 KerbLines(int first, int last) {
    const auto halfWidth = [](int line) {
        return line == 0 ? RoadNetwork::AvenueHalfWidth : RoadNetwork::StreetHalfWidth;
    };
    return {static_cast<float>(first) * city::BlockPitch + halfWidth(first),
            static_cast<float>(last) * city::BlockPitch - halfWidth(last)};
}

// Column and row name the south-west square, counted from the crossing of the avenues. A span of 2
// also takes in the strip where a street would run between the squares.
Rect GridArea(int column, int row, int span) {
    const Vec2 x = KerbLines(column, column + span);
    const Vec2 z = KerbLines(row, row + span);
    return Area(x[0], z[0], x[1], z[1]);
}

Cover CoverOf(District district) {
    switch (district) {
    case District::Houses:
    case District::Cottages:
    case District::Park:
        return Cover::Grass;
    case District::CarPark:
        return Cover::Asphalt;
    case District::Works:
        return Cover::Concrete;
    case District::Downtown:
    case District::Shops:
    case District::Plaza:
        break;
    }
    return Cover::Paving;
}

// The dot product is the side's distance from the city's centre, measured outwards from the block.
// A side that looks at an avenue across its kerb gives minus the avenue's half width, so the sum
// is near zero; the far side of the same block gives a positive distance.
bool IsOnAvenue(const Block& block, Side side) {
    const float kerb = glm::dot(SidePoint(block.area, side), DirectionOf(side));
    return std::abs(kerb + RoadNetwork::AvenueHalfWidth) < 0.1f;
}

} // namespace

void CityPlanner::PlanBlocks() {
    using enum District;
    // North at the top. The park's four squares make one block.
    constexpr District Map[6][6]{
        {Houses, Houses, Shops, Shops, Shops, Houses},     {Park, Park, Downtown, Downtown, Downtown, Houses},
        {Park, Park, Downtown, Downtown, Downtown, Shops}, {Shops, Shops, Downtown, Plaza, Downtown, Shops},
        {Houses, Shops, Shops, Shops, CarPark, Works},     {Houses, Houses, Shops, Shops, Works, Works},
    };
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            // The park's squares are left out here and added once below, or four separate blocks
            // would be planned.
            if (Map[row][column] != Park) {
                // The map's top row is the northernmost, so rows are flipped: row 0 becomes grid
                // row 2, from 180 to 270 metres north, and column 0 becomes -3.
                AddBlock(GridArea(column - city::GridReach, city::GridReach - 1 - row, 1), Map[row][column], AllRound);
            }
        }
    }
    // Covers grid columns -3 and -2 and rows 0 and 1, which must match the Park entries in the
    // map.
    AddBlock(GridArea(-3, 0, 2), Park, AllRound);
}

/// The cottages between the outermost streets and the ring.
void CityPlanner::PlanBelt() {
    constexpr float Near = city::GridEdge + RoadNetwork::StreetHalfWidth;
    constexpr float Far = Near + 42.0f;
    for (const Side side : AllSides) {
        const Vec2 out = DirectionOf(side);
        // The northern and southern rows also take the corners.
        const float end = out.y != 0.0f ? Near + 20.0f : Near;
        // Each side of the city has two halves, one to either hand of the avenue that leaves
        // through its middle.
        for (const int turn : {1, 3}) {
            const Side away = Turned(side, turn);
            const Vec2 along = DirectionOf(away);
            const auto add = [&](float from, float to, bool streetBefore, bool streetAfter) {
                BySide<bool> street;
                // The side that faces the city always has a street. The two ends have one only
                // where a spur road passes them.
                street[Turned(side, 2)] = true;
                street[Turned(away, 2)] = streetBefore;
                street[away] = streetAfter;
                AddBlock(Between(out * Near + along * from, out * Far + along * to), District::Cottages, street);
            };
            // The junction is used without a check, so the grid must have one 180 metres from the
            // avenue on each outermost street.
            const Junction& spur = *_plan.roads.FindJunction(out * city::GridEdge + along * 180.0f);
            // A road that leads outwards here would cut through the strip, so the strip is split
            // in two and leaves the road's width free.
            if (spur.roads[side] >= 0) {
                add(RoadNetwork::AvenueHalfWidth, 180.0f - RoadNetwork::StreetHalfWidth, false, true);
                add(180.0f + RoadNetwork::StreetHalfWidth, end, true, false);
            } else {
                add(RoadNetwork::AvenueHalfWidth, end, false, false);
            }
        }
    }
}

void CityPlanner::AddBlock(const Rect& area, District district, const BySide<bool>& street) {
    // The steps below hold this reference, so none of them may add another block.
    const Block& block = _plan.blocks.emplace_back(Block{area, district, CoverOf(district), street});
    // Remembered so that shared walls are sought only among this block's own buildings.
    const std::size_t firstBuilding = _plan.buildings.size();
    switch (district) {
    case District::Downtown:
        PlanTowers(block);
        break;
    case District::Shops:
        PlanTerraces(block);
        break;
    case District::Houses:
    case District::Cottages:
        PlanHouses(block);
        break;
    case District::Park:
        PlanPark(block);
        break;
    case District::Plaza:
        PlanPlaza(block);
        break;
    case District::CarPark:
        PlanCarPark(block);
        break;
    case District::Works:
        PlanWorks(block);
        break;
    }
    FindSharedWalls(firstBuilding);
    for (const Side side : AllSides) {
        if (street[side]) {
            FurnishPavement(block, side);
        }
    }
}

/// Four lots, with the tallest towers towards the north-east, so that the low sun reaches all of them.
void CityPlanner::PlanTowers(const Block& block) {
    const Vec2 peak{35.0f, 120.0f};
    const Rect lots = block.Lots();
    const Vec2 split = lots.Center() + Vec2(_random.Range(-3, 4), _random.Range(-3, 4));
    for (const Side side : AllSides) {
        const Side next = Turned(side, 1);
        // Each lot spans from the split to the clockwise end of its side, so the four sides yield
        // the four quarters. North gives the north-east lot, which therefore fronts the north and
        // east streets.
        const Rect lot = Between(split, SidePoint(lots, side, SideLength(lots, side) * 0.5f));
        const float tallness = 1.0f - math::InverseLerp(0.0f, 210.0f, glm::distance(lot.Center(), peak));
        // Height falls off with distance from the peak. A lot 105 metres away has a tallness of
        // 0.5, and a draw of 20 gives 6 + 10 = 16 floors. The lot that holds the peak gets 44
        // outright.
        const int floors = lot.Contains(peak) ? 44 : 6 + static_cast<int>(tallness * _random.Range(8.0f, 28.0f));
        Building& tower = AddBuilding(Building::Kind::Tower, lot, floors, side);
        tower.onStreet[side] = true;
        tower.onStreet[next] = true;
    }
}

/// Rows of shops all round, with an alley from north to south for a short cut.
void CityPlanner::PlanTerraces(const Block& block) {
    const Rect lots = block.Lots();
    const int tallest = glm::length(lots.Center()) < 200.0f ? 5 : 4;
    for (const Side side : AllSides) {
        const float half = SideLength(lots, side) * 0.5f;
        if (side == Side::North || side == Side::South) {
            PlanTerraceRow(lots, side, -half, -AlleyWidth * 0.5f, tallest);
            PlanTerraceRow(lots, side, AlleyWidth * 0.5f, half, tallest);
        } else {
            // The north and south rows already fill the corners, so these rows start and end one
            // terrace depth further in to avoid overlapping them.
            PlanTerraceRow(lots, side, TerraceDepth - half, half - TerraceDepth, tallest);
        }
    }
    const Vec2 center = lots.Center();
    Plant(LeafyTree, OnBlock(center + Vec2(-10.0f, 6.0f)));
    AddPropRow(PropPlace::Kind::Crate, OnBlock(center + Vec2(-2.5f, -8.0f)), OnBlock(center + Vec2(2.5f, -8.0f)), 3);
}

// Splits a stretch of one side into two or three adjoining buildings. Pass an end that reaches the
// corner as exactly half the side's length, since the comparisons with half below are exact and
// decide which walls face a street.
void CityPlanner::PlanTerraceRow(const Rect& lots, Side side, float from, float to, int tallest) {
    const float half = SideLength(lots, side) * 0.5f;
    const int count = to - from > 30.0f ? 3 : 2;
    // A corner building is as wide as it is deep, so that it matches the row that it turns into.
    const float firstCut = from == -half ? from + TerraceDepth : to - TerraceDepth;
    float start = from;
    for (int i = 1; i <= count; ++i) {
        // With three buildings the cuts lie near the thirds, shifted a little and rounded to whole
        // metres. With two, the cut leaves the corner building 15 metres wide: a row from -32 to
        // -5 on a side of 64 is cut at -17.
        const float even = math::Lerp(from, to, static_cast<float>(i) / static_cast<float>(count));
        const float cut = count == 2 ? firstCut : std::round(even + _random.Range(-1.2f, 1.2f));
        // The last building ends exactly at the given end, so no gap is left and the test for the
        // corner holds.
        const float end = i == count ? to : cut;
        const Rect footprint = Between(SidePoint(lots, side, start), SidePoint(lots, side, end, TerraceDepth));
        Building& building = AddBuilding(Building::Kind::Terrace, footprint, _random.Range(2, tallest + 1), side);
        building.onStreet[side] = true;
        building.onStreet[Turned(side, 3)] = start == -half;
        building.onStreet[Turned(side, 1)] = end == half;
        start = end;
    }
}

void CityPlanner::PlanHouses(const Block& block) {
    const Rect lots = block.Lots();
    const bool isIsland = block.district == District::Houses;
    for (const Side side : AllSides) {
        const float length = SideLength(lots, side);
        // A length of 40 or more also makes sure that the division below gives at least one house.
        if (!block.street[side] || length < 40.0f) {
            continue;
        }
        // In a block of houses the north and south rows take the corners, which leaves room for a
        // single house in the middle of the east and west sides.
        const bool isFlank = isIsland && (side == Side::East || side == Side::West);
        // A side of 63 metres in such a block gets three houses on plots of 21, with their middles
        // at -21, 0 and 21.
        const int count = isFlank ? 1 : static_cast<int>(length / (isIsland ? 20.0f : 25.0f));
        for (int i = 0; i < count; ++i) {
            const float plot = length / static_cast<float>(count);
            const float along = (static_cast<float>(i) + 0.5f) * plot - length * 0.5f;
            PlanHouse(lots, side, along);
            if (!isFlank) {
                // Behind the house, whose back wall is 15 metres in from the edge of the lots.
                const float inset = isIsland ? 22.0f : _random.Range(22.0f, 28.0f);
                const Fixture::Kind tree = _random.Pick(std::array{LeafyTree, LeafyTree, Conifer, BlossomTree});
                Plant(tree, OnBlock(SidePoint(lots, side, along + _random.Range(-6.0f, 6.0f), inset)), 1.1f);
            }
        }
    }
}

void CityPlanner::PlanHouse(const Rect& lots, Side side, float along) {
    constexpr float Garden = 6.0f;
    const float half = _random.Range(5.2f, 6.6f);
    const Rect footprint =
        Between(SidePoint(lots, side, along - half, Garden), SidePoint(lots, side, along + half, Garden + 9.0f));
    AddBuilding(Building::Kind::House, footprint, _random.Chance(0.7f) ? 2 : 1, side);
    // The bushes stand in the front garden, 1.5 metres before the facade and a metre in from each
    // end of it.
    Plant(Bush, OnBlock(SidePoint(lots, side, along - half + 1.0f, Garden - 1.5f)));
    Plant(Bush, OnBlock(SidePoint(lots, side, along + half - 1.0f, Garden - 1.5f)));
    if (_random.Chance(0.4f)) {
        // The negative inset puts the mailbox just outside the lots, on the pavement.
        _plan.props.push_back(
            {PropPlace::Kind::Mailbox, OnBlock(SidePoint(lots, side, along + 2.0f, -0.4f)), YawOf(side)});
    }
}

void CityPlanner::PlanPark(const Block& block) {
    const Rect lots = block.Lots();
    const Vec2 center = lots.Center();
    const Vec2 pond = center + Vec2(-36.0f, 36.0f);
    const Vec2 bandstand = center + Vec2(34.0f, 36.0f);
    Add(Pond, OnBlock(pond));
    Add(Bandstand, OnBlock(bandstand));
    _plan.mounds.push_back({OnBlock(center + Vec2(-36.0f, -36.0f)), 19.0f, 2.6f, Cover::Grass});
    _plan.mounds.push_back({OnBlock(center + Vec2(36.0f, -36.0f)), 15.0f, 1.9f, Cover::Grass});

    // Two wide gravel walks cross in the middle.
    for (const Side side : AllSides) {
        const float half = SideLength(lots, side) * 0.5f;
        // Gives four pairs of trees on each side, at insets of 10, 26, 42 and 58, which line the
        // walk from the edge inwards.
        for (float inset = 10.0f; inset < 60.0f; inset += 16.0f) {
            for (const float flank : {-1.0f, 1.0f}) {
                Plant(BlossomTree, OnBlock(SidePoint(lots, side, flank * 9.0f, inset)));
            }
        }
        for (const float flank : {-1.0f, 1.0f}) {
            // The two benches of a pair are turned half a circle from each other.
            Add(Bench, OnBlock(SidePoint(lots, side, flank * 6.5f, 34.0f)), YawOf(side) - flank * 90.0f);
            _plan.props.push_back({PropPlace::Kind::Bin, OnBlock(SidePoint(lots, side, flank * 5.8f, 37.0f))});
        }
        for (float along = -half + 7.0f; along < half - 10.0f; along += 13.0f) {
            // No tree stands within 18 metres of the middle, where the walk comes in, nor between
            // 29 and 43 metres from it, in line with the pond, the bandstand and the mounds. At 30
            // the distance from 36 is 6, so that spot stays open.
            const bool isGap = std::abs(along) < 18.0f || std::abs(std::abs(along) - 36.0f) < 7.0f;
            if (!isGap) {
                const Vec2 point = SidePoint(lots, side, along, _random.Range(4.0f, 12.0f));
                Plant(_random.Chance(0.2f) ? Conifer : LeafyTree, OnBlock(point), 1.35f);
            }
        }
    }
}

void CityPlanner::PlanPlaza(const Block& block) {
    const Rect lots = block.Lots();
    Add(Fountain, OnBlock(lots.Center()));
    Add(ClockTower, OnBlock(Vec2(lots.x + 5.0f, lots.Max().y - 6.0f)));
    for (const Side side : {Side::North, Side::East}) {
        // The first two trees stand 26 metres apart and leave the middle of the side open.
        for (const float along : {-13.0f, 13.0f, 25.0f}) {
            Plant(BlossomTree, OnBlock(SidePoint(lots, side, along, 4.0f)));
            Add(Bench, OnBlock(SidePoint(lots, side, along - 3.5f, 4.0f)), YawOf(Turned(side, 2)));
        }
    }
    for (int i = 0; i < 3; ++i) {
        Add(Parasol, OnBlock({lots.Max().x - 5.0f - 6.0f * static_cast<float>(i), lots.y + 4.0f}), 0.0f, i);
    }
}

void CityPlanner::PlanCarPark(const Block& block) {
    const Rect lots = block.Lots();
    Add(PetrolStation, OnBlock(SidePoint(lots, Side::North, 8.0f, 14.0f)));
    Add(Billboard, OnBlock(SidePoint(lots, Side::East, 15.0f, 2.0f)), YawOf(Side::West), 0);
    _plan.ramps.push_back({.foot = OnBlock(SidePoint(lots, Side::West, -6.0f, 16.0f)),
                           .yaw = 90.0f,
                           .width = 7.0f,
                           .length = 9.0f,
                           .height = 1.3f});
    // The gaps are all multiples of three metres, so the cars appear to stand in bays of which
    // some are empty.
    for (const float along : {-28.5f, -22.5f, -19.5f, -4.5f, 10.5f, 13.5f, 25.5f}) {
        _plan.parkedCars.push_back(Pose::Facing(OnBlock(SidePoint(lots, Side::South, along, 3.2f)), 180.0f));
    }
    // Nine cones over 48 metres stand six metres apart.
    AddPropRow(PropPlace::Kind::Cone, OnBlock(SidePoint(lots, Side::South, -24.0f, 16.0f)),
               OnBlock(SidePoint(lots, Side::South, 24.0f, 16.0f)), 9);
}

void CityPlanner::PlanWorks(const Block& block) {
    const Rect lots = block.Lots();
    const Vec2 min = lots.Min();
    const Vec2 max = lots.Max();
    // The long warehouse takes the north edge and the other the south-east corner. Their fronts
    // look south and west, onto the yard that the tank or containers and the barrels share.
    AddBuilding(Building::Kind::Warehouse, Area(min.x + 2.0f, max.y - 24.0f, max.x - 2.0f, max.y - 2.0f), 2,
                Side::South);
    AddBuilding(Building::Kind::Warehouse, Area(max.x - 30.0f, min.y + 2.0f, max.x - 2.0f, min.y + 22.0f), 2,
                Side::West);
    if (_random.Chance(0.6f)) {
        Add(StorageTank, OnBlock(min + Vec2(9.0f, 9.0f))).scale = 0.7f;
    } else {
        Add(Container, OnBlock(min + Vec2(4.0f, 9.0f)), 0.0f, 1);
        Add(Container, OnBlock(min + Vec2(8.0f, 10.0f)), 0.0f, 3);
    }
    AddPropRow(PropPlace::Kind::Barrel, OnBlock(min + Vec2(22.0f, 8.0f)), OnBlock(min + Vec2(22.0f, 18.0f)), 5);
}

/// Lamps and trees take turns along the kerb; the middle of each side and the corners stay open to drive through.
void CityPlanner::FurnishPavement(const Block& block, Side side) {
    const float length = SideLength(block.area, side);
    const bool isAvenue = IsOnAvenue(block, side);
    const bool isTown = block.cover == Cover::Paving;
    const auto at = [&](float along, float inset) { return OnBlock(SidePoint(block.area, side, along, inset)); };
    // Each stretch needs 68 metres, so a shorter side gets nothing. A side of 163 metres has two,
    // with their middles 40.75 metres to either hand of the side's own middle.
    const int stretches = static_cast<int>(length / 68.0f);
    for (int i = 0; i < stretches; ++i) {
        const float middle = ((static_cast<float>(i) + 0.5f) / static_cast<float>(stretches) - 0.5f) * length;
        Add(StreetLamp, at(middle + 17.0f, 1.1f), YawOf(side), isAvenue ? 1 : 0);
        if (isAvenue) {
            Add(StreetLamp, at(middle - 17.0f, 1.1f), YawOf(side), 1);
            // The palms stand on both sides of the lamps at -17 and 17, at least eight metres from
            // them.
            for (const float along : {-25.0f, -8.5f, 8.5f, 25.0f}) {
                Plant(Palm, at(middle + along, 1.4f));
            }
        } else if (block.district != District::Works && block.district != District::Park) {
            for (const float along : {-22.0f, -9.0f}) {
                Plant(LeafyTree, at(middle + along, 1.5f), 0.8f);
            }
        }
        if (isTown && _random.Chance(0.5f)) {
            _plan.props.push_back({PropPlace::Kind::Bin, at(middle + 14.5f, 1.1f), YawOf(side)});
        }
        // The chance is drawn only if the tests before it hold, so a change to them also shifts
        // the later random numbers. A bench is considered only where no shelter was placed, as the
        // two would overlap.
        if (isTown && !isAvenue && _random.Chance(0.2f)) {
            Add(BusShelter, at(middle + 10.0f, 2.0f), YawOf(side), _random.Range(0, 4));
        } else if (isTown && _random.Chance(0.4f)) {
            Add(Bench, at(middle + 12.0f, 1.8f), YawOf(side));
        }
    }
}

// Marks the floors that a neighbour covers. Two points are tried just outside a wall, near its
// ends, and both must lie in the same neighbour, so a wall that two neighbours cover between them
// does not count. A building never finds itself, as the points are outside its own footprint.
void CityPlanner::FindSharedWalls(std::size_t firstBuilding) {
    const std::span<Building> buildings = std::span(_plan.buildings).subspan(firstBuilding);
    for (Building& building : buildings) {
        for (const Side side : AllSides) {
            const float half = SideLength(building.footprint, side) * 0.5f - 0.1f;
            for (const Building& other : buildings) {
                if (other.footprint.Contains(SidePoint(building.footprint, side, -half, -0.1f)) &&
                    other.footprint.Contains(SidePoint(building.footprint, side, half, -0.1f))) {
                    // Only the floors that both have are hidden: between buildings of five and
                    // three floors, three are hidden on each, and the upper two of the taller one
                    // stay visible.
                    building.hiddenFloors[side] = std::min(other.floors, building.floors);
                }
            }
        }
    }
}

/// On the right of each road that comes in: signals over the avenues, and stop signs where a street ends.
void CityPlanner::PlanJunctionSigns() {
    for (const Junction& junction : _plan.roads.Junctions()) {
        // Leaves out junctions above ground level and those with fewer than three roads, where
        // nobody has to give way.
        if (junction.center.y > 0.0f || junction.RoadCount() < 3) {
            continue;
        }
        for (const Side side : AllSides) {
            if (junction.roads[side] < 0) {
                continue;
            }
            const Road& road = _plan.roads.Roads()[junction.roads[side]];
            // Seen from the junction this is the left edge of the road, and so the right one for
            // those who drive towards it. The sign stands 1.1 metres beyond the edge.
            const Vec2 kerb = DirectionOf(Turned(side, 3)) * (road.points.front().halfWidth + 1.1f);
            const Vec3 position = OnBlock(OnMap(junction.Mouth(side)) + DirectionOf(side) * 7.0f + kerb);
            // An avenue that does not start on the ground gets no signal.
            if (road.kind == RoadKind::Avenue && road.points.front().footing == Footing::Ground) {
                Add(Signal, position, YawOf(side));
            } else if (road.kind == RoadKind::Street && junction.roads[Turned(side, 2)] < 0) {
                Add(StopSign, position, YawOf(side));
            }
        }
    }
}

} // namespace tolvane
