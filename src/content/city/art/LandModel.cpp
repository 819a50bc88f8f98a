/*
 * Turns a finished CityPlan into ground: pavements and lots for each block, the plain around the
 * town, the quays, the hills, the sea and the islands. ModelLand calls the steps, which read the
 * plan and write to the one CityGeometry they are handed. Flat covers must not lie over one
 * another at the same height, as they would flicker, so CoverAround cuts out what something else
 * fills. The steps depend on one another through that: whatever one of them leaves open has to be
 * filled elsewhere.
 */
#include "content/city/CityPlan.h"
#include "content/city/art/CityGeometry.h"
#include "content/city/art/CityModels.h"
#include "content/city/art/Palette.h"
#include "content/city/art/Shapes.h"
#include "content/modelling/Noise.h"

#include <algorithm>

namespace tolvane {
namespace {

constexpr float Kerb = city::KerbHeight;

/// Covers what is left of an area once the holes are taken out.
void CoverAround(CityGeometry& geometry, Cover cover, const Rect& area, float height, std::span<const Rect> holes) {
    // Cutting leaves strips of no width where a hole touches the area's edge. They are dropped
    // here along with slivers under a centimetre.
    if (area.width < 0.01f || area.height < 0.01f) {
        return;
    }
    const auto found = std::ranges::find_if(holes, [&](const Rect& hole) { return hole.Overlaps(area); });
    if (found == holes.end()) {
        geometry.AddGround(cover, area, height);
        return;
    }
    // The hole may reach past the area. Clipping it keeps the four strips below from getting
    // negative sizes or leaving the area.
    const Rect hole = found->Intersection(area);
    const Vec2 min = area.Min();
    const Vec2 max = area.Max();
    // Two strips run the full width below and above the hole, and two fill in beside it. A hole
    // from 4 to 6 both ways in a square of 10 leaves two pieces of 10 by 4 and two of 4 by 2.
    for (const Rect& rest :
         {Area(min.x, min.y, max.x, hole.y), Area(min.x, hole.Max().y, max.x, max.y),
          Area(min.x, hole.y, hole.x, hole.Max().y), Area(hole.Max().x, hole.y, max.x, hole.Max().y)}) {
        // The holes before this one don't overlap the area, so they can't overlap its parts, and
        // this one is now cut out. Only the later ones need testing, which also makes the
        // recursion end.
        CoverAround(geometry, cover, rest, height, {found + 1, holes.end()});
    }
}

// Blocks

/// A block's rounded outline, as the corner of its lots that each point belongs to and the way out from there.
struct Spoke {
    Vec2 hub;
    Vec2 out;

    // The inset counts inwards from the block's edge: 0 is the edge itself, PavementWidth is the
    // hub, and a negative inset lies outside the block.
    Vec3 At(float inset, float height) const { return AtHeight(hub + out * (city::PavementWidth - inset), height); }
};
constexpr int CornerSteps = 4;

// The hub is the far end of a side, and the spokes there swing from that side's direction to the
// next one's. The last spoke of a corner and the first of the next point the same way from
// different hubs, which makes the straight stretch between them. This needs AllSides to run in the
// order that Turned follows.
std::vector<Spoke> SpokesOf(const Block& block) {
    std::vector<Spoke> spokes;
    const Rect lots = block.Lots();
    for (const Side side : AllSides) {
        // Both ends are included, so a corner has five spokes, 22.5 degrees apart.
        for (int step = 0; step <= CornerSteps; ++step) {
            const float angle = 0.5f * math::Pi * static_cast<float>(step) / CornerSteps;
            spokes.push_back({SidePoint(lots, side, SideLength(lots, side) * 0.5f),
                              DirectionOf(side) * std::cos(angle) + DirectionOf(Turned(side, 1)) * std::sin(angle)});
        }
    }
    return spokes;
}

void ModelPavement(const CityPlan& plan, const Block& block, CityGeometry& geometry) {
    constexpr float Slope = 0.35f;
    constexpr float Stone = 0.6f;
    const bool isBuiltUp = block.district == District::Downtown || block.district == District::Shops;
    const std::vector<Spoke> spokes = SpokesOf(block);
    for (std::size_t i = 0; i < spokes.size(); ++i) {
        const Spoke& a = spokes[i];
        // The last spoke pairs with the first, which closes the ring.
        const Spoke& b = spokes[(i + 1) % spokes.size()];
        const auto corner = [](const Vec3& position, Color color) {
            return CityGeometry::GroundCorner{position, color};
        };
        // The slope starts under the road, which hides the seam.
        geometry.AddGround(Cover::Concrete,
                           {a.At(-0.1f, -0.03f), b.At(-0.1f, -0.03f), b.At(Slope, Kerb), a.At(Slope, Kerb)}, 0.95f);
        geometry.AddGround(Cover::Concrete,
                           {a.At(Slope, Kerb), b.At(Slope, Kerb), b.At(Stone, Kerb), a.At(Stone, Kerb)}, 1.3f);

        const Color paving = palette::Of(Cover::Paving);
        const Color inner = paving.Shaded(isBuiltUp ? 0.84f : 1.0f);
        const std::array slabs{corner(a.At(Stone, Kerb), paving), corner(b.At(Stone, Kerb), paving),
                               corner(AtHeight(b.hub, Kerb), inner), corner(AtHeight(a.hub, Kerb), inner)};
        // Around a corner both spokes share a hub, so the last two slabs coincide and the piece is
        // a triangle.
        geometry.AddGround(Cover::Paving, std::span(slabs).first(a.hub == b.hub ? 3 : 4));

        if (a.hub == b.hub) {
            // The tip is the block's square corner, outside the rounded one. Taking the sign of
            // the sum matters: a spoke that points straight along an axis has a part that is zero
            // or a rounding error of either sign, while the sum leans clearly both ways. The extra
            // 0.01 laps over the edge so that no crack shows.
            const Vec2 tip = a.hub + glm::sign(a.out + b.out) * (city::PavementWidth + 0.01f);
            const bool isRoad = std::ranges::any_of(plan.roads.Junctions(), [&](const Junction& junction) {
                return DistanceOutside(junction.Footprint(), tip) < 1.0f;
            });
            // The four triangles of a corner share the tip and together fill the space outside the
            // curve, which ModelPlain leaves open as part of the block.
            geometry.AddGround(isRoad ? Cover::Asphalt : Cover::Grass,
                               {a.At(0.0f, 0.0f), AtHeight(tip, 0.0f), b.At(0.0f, 0.0f)});
        }
    }
}

void ModelLots(const Block& block, CityGeometry& geometry) {
    const Rect lots = block.Lots();
    if (block.district == District::Park) {
        constexpr float WalkWidth = 10.0f;
        const std::array walks{Rect::FromCenter(lots.Center(), {WalkWidth, lots.height}),
                               Rect::FromCenter(lots.Center(), {lots.width, WalkWidth})};
        // Both walks are cut out of the grass, which leaves four lawns.
        CoverAround(geometry, Cover::Grass, lots, Kerb, walks);
        geometry.AddGround(Cover::Sand, walks[0], Kerb);
        // The walks cross in the middle. The first is laid whole and the second goes around it, so
        // the crossing isn't covered twice.
        CoverAround(geometry, Cover::Sand, walks[1], Kerb, std::span(walks).first(1));
    } else if (block.district != District::Downtown) { // where the towers leave no ground to see
        geometry.AddGround(block.cover, lots, Kerb);
    }
}

// The plain

void ModelPlain(const CityPlan& plan, CityGeometry& geometry) {
    // The town is left out as one square that reaches to the outer edge of its outermost streets,
    // so no grass is laid between its blocks.
    constexpr float Town = city::GridEdge + RoadNetwork::StreetHalfWidth;
    std::vector<Rect> taken{Area(-Town, -Town, Town, Town)};
    for (const Block& block : plan.blocks) {
        taken.push_back(block.area);
    }
    for (const Road& road : plan.roads.Roads()) {
        // A stretch takes its footing and width from the point it starts at. A road with fewer
        // than two points has no stretches.
        for (std::size_t i = 1; i < road.points.size(); ++i) {
            const RoadPoint& from = road.points[i - 1];
            // The foot of an embankment lies so close to the ground that grass under it would flicker through.
            const bool isLow =
                from.footing == Footing::Embankment && std::min(from.position.y, road.points[i].position.y) < 0.3f;
            if (from.footing == Footing::Ground || isLow) {
                const Vec2 a = OnMap(from.Across(-from.halfWidth));
                const Vec2 b = OnMap(road.points[i].Across(from.halfWidth));
                // The corners are taken from opposite sides of the road at its two ends. Which of
                // them is lower depends on the way the road runs, so they are sorted before they
                // make a rectangle.
                taken.push_back(Rect::FromMinMax(glm::min(a, b), glm::max(a, b)));
            }
        }
    }
    for (const Yard& yard : plan.yards) {
        geometry.AddGround(yard.cover, yard.area, 0.0f);
        taken.push_back(yard.area);
    }
    // The list has to be complete by now, as grass would otherwise cover whatever was added later.
    // The cutting is a separate area with the same holes.
    CoverAround(geometry, Cover::Grass, city::Plain, 0.0f, taken);
    CoverAround(geometry, Cover::Grass, city::RunwayCutting, 0.0f, taken);
}

/// Every yard that reaches the sea as concrete stands on a wall, with a painted edge and bollards.
void ModelQuays(const CityPlan& plan, CityGeometry& geometry) {
    for (const Yard& yard : plan.yards) {
        // A yard whose lower edge in y lies beyond that of the plain doesn't reach the water and
        // needs no wall.
        if (yard.cover != Cover::Concrete || yard.area.y > city::Plain.y) {
            continue;
        }
        const shapes::Outline edge = shapes::Around(yard.area);
        const Vec3 center = AtHeight(yard.area.Center(), 0.0f);
        MeshBuilder& walls = geometry.Pen(CityLayer::Bulk, center);
        // The wall starts a metre under the sea, with a darker band up to 0.6 above it. The
        // concrete then ends 0.01 below the yard's own ground.
        shapes::Sides(walls, edge, city::SeaLevel - 1.0f, edge, city::SeaLevel + 0.6f, Color::Hex(0x4E5A4C));
        shapes::Sides(walls, edge, city::SeaLevel + 0.6f, edge, -0.01f, palette::Concrete);
        // The top is at -5.3 + 5 = -0.3, so the box backs the wall without standing up through the
        // yard's ground at 0.
        geometry.AddSolidBox({center + math::Down * 5.3f, {yard.area.width, 10.0f, yard.area.height}});
    }
    const float z = city::Plain.y + 0.8f;
    geometry.AddLine(palette::YellowLine, {city::QuayWest + 4.0f, 0.0f, z + 0.8f},
                     {city::QuayEast - 4.0f, 0.0f, z + 0.8f}, 0.3f);
    for (float x = city::QuayWest + 12.0f; x < city::QuayEast - 8.0f; x += 16.0f) {
        // The pen is asked for anew at each bollard, because the geometry picks it by place and
        // the row is long.
        MeshBuilder& pen = geometry.Pen(CityLayer::Trim, {x, 0.0f, z});
        shapes::Prism(pen, shapes::Circle({x, z}, 0.22f, 6), 0.0f, 0.4f, palette::Iron);
        shapes::Prism(pen, shapes::Circle({x, z}, 0.34f, 6), 0.4f, 0.55f, palette::Amber);
    }
}

// Hills and sea

Color TerrainColor(const Vec3& position, const Vec3& normal) {
    const Vec2 point = OnMap(position);
    const float inland = math::InverseLerp(1.0f, -37.0f, Terrain::Offshore(point));
    if (position.y < 0.0f && inland == 0.0f) {
        // Sand darkens with depth: full brightness at height 0, 0.86 halfway down and 0.72 at sea
        // level.
        return palette::Of(Cover::Sand).Shaded(math::Lerp(1.0f, 0.72f, position.y / city::SeaLevel));
    }
    Color color = CityGeometry::GroundColor(Cover::Grass, position);
    const float high = math::InverseLerp(0.0f, 25.0f, position.y);
    // The darker patches fade in over the first 25 metres of height, so at the foot of the hills
    // the grass still matches the plain's.
    color = math::Lerp(color, Color::Hex(0x486E3E),
                       high * math::InverseLerp(0.42f, 0.62f, noise::Smooth(point / 110.0f, 7)));
    // Ground is bare where it is steep or high, whichever counts for more. A normal.y of 0.78, a
    // slope of about 39 degrees, gives one half. Rock is mixed in after the other colours, so at
    // full strength it hides them.
    const float bare =
        std::max(math::InverseLerp(0.86f, 0.7f, normal.y), math::InverseLerp(130.0f, 220.0f, position.y));
    color = math::Lerp(color, Color::Hex(0x3F6246), math::InverseLerp(45.0f, 95.0f, position.y));
    color = math::Lerp(color, Color::Hex(0x6C6C68), bare);
    return point.y < city::Plain.y + 1.0f ? palette::Of(Cover::Sand) : color;
}

void ModelTerrain(const Terrain& terrain, CityGeometry& geometry) {
    std::vector<CityGeometry::GroundCorner> corners;
    for (int row = 0; row <= terrain.Rows(); ++row) {
        for (int column = 0; column <= terrain.Columns(); ++column) {
            // The slope is measured between the neighbours on both sides. At the border the
            // missing neighbour is replaced by the corner itself, so the difference is one cell
            // long and never zero.
            const Vec3 east = terrain.Corner(std::min(column + 1, terrain.Columns()), row) -
                              terrain.Corner(std::max(column - 1, 0), row);
            const Vec3 north = terrain.Corner(column, std::min(row + 1, terrain.Rows())) -
                               terrain.Corner(column, std::max(row - 1, 0));
            // The order of the cross product makes the normal point up: on flat ground, north (0,
            // 0, 1) and east (1, 0, 0) give (0, 1, 0).
            const Vec3 normal = glm::normalize(glm::cross(north, east));
            corners.push_back({terrain.Corner(column, row), TerrainColor(terrain.Corner(column, row), normal), normal});
        }
    }
    // Corners are stored row by row, with one more in a row than there are cells.
    const auto at = [&](int column, int row) { return corners[row * (terrain.Columns() + 1) + column]; };
    for (int row = 0; row < terrain.Rows(); ++row) {
        for (int column = 0; column < terrain.Columns(); ++column) {
            if (terrain.HasCell(column, row)) {
                const std::array cell{at(column, row), at(column, row + 1), at(column + 1, row + 1),
                                      at(column + 1, row)};
                // The middle of the cell decides the cover for the whole of it, while colours
                // still blend from corner to corner.
                const bool isBeach = Terrain::Offshore(OnMap(cell[0].position + cell[2].position) * 0.5f) > 0.0f;
                geometry.AddGround(isBeach ? Cover::Sand : Cover::Grass, cell);
            }
        }
    }
    constexpr float Length = 2.0f * city::FenceReach;
    // Two walls, from 100 below zero to 300 above, with their inner faces exactly at FenceReach.
    // They stand on the +Z and -X sides, as the other two sides face the sea.
    geometry.AddSolidBox({{0.0f, 100.0f, city::FenceReach + 10.0f}, {Length, 400.0f, 20.0f}});
    geometry.AddSolidBox({{-city::FenceReach - 10.0f, 100.0f, 0.0f}, {20.0f, 400.0f, Length}});
}

/// Bands that follow the two shores, paler where it is shallow. None of it lies under the land.
void ModelSea(CityGeometry& geometry) {
    constexpr float Horizon = 2600.0f;
    constexpr int Pieces = 6; // along each shore, as fog is worked out at the corners
    constexpr std::array Offshore{0.0f, 22.0f, 70.0f, 250.0f, 600.0f, 1200.0f, Horizon};
    // A point on the L-shaped line that keeps one distance from both shores. Step 0 is its corner,
    // negative steps run along one shore towards -X and positive steps along the other towards +Z.
    const auto point = [](float offshore, int step) {
        const Vec3 corner{city::Plain.Max().x + offshore, city::SeaLevel, city::Plain.y - offshore};
        // Squaring sets the points closer together near the corner: step 3 of 6 is a quarter of
        // the way. Adding the offshore distance makes all the bands end on the same straight line.
        const float away = math::Square(static_cast<float>(step) / Pieces) * (Horizon + offshore);
        return corner + (step < 0 ? math::Left : math::Forward) * away;
    };
    const auto color = [](float offshore) {
        // Shallow up to 15 offshore and full sea colour from 70. Lerp has to clamp here, as the
        // bands go well beyond both.
        return math::Lerp(palette::Shallows, palette::Sea, (offshore - 15.0f) / 55.0f);
    };
    MeshBuilder& pen = geometry.Pen(CityLayer::Water, math::Zero);
    for (std::size_t band = 1; band < Offshore.size(); ++band) {
        const float near = Offshore[band - 1];
        const float far = Offshore[band];
        for (int step = -Pieces; step < Pieces; ++step) {
            // A band's outer colour is the next band's inner one, so no seam shows where they
            // meet.
            shapes::Face(pen, {point(far, step), point(near, step), point(near, step + 1), point(far, step + 1)},
                         color(far), color(near));
        }
    }
}

void ModelIslands(CityGeometry& geometry) {
    struct Island {
        Vec2 center;
        float radius;
        float height;
    };
    constexpr int Around = 14;
    // Shares of the island's radius and height, from the shore to the peak. The first ring lies
    // below zero so that the beach dips down towards the sea.
    constexpr std::array Profile{Vec2(1.0f, -0.08f), Vec2(0.82f, 0.1f), Vec2(0.5f, 0.55f), Vec2(0.22f, 0.9f),
                                 Vec2(0.0f, 1.0f)};
    for (const Island& island : {Island{{-420, -1080}, 220, 62}, Island{{330, -1150}, 150, 40},
                                 Island{{1040, -560}, 190, 70}, Island{{1120, 260}, 230, 52}}) {
        const auto point = [&](std::size_t ring, int step) {
            // Wrapping the step makes 14 give exactly the same point as 0, so rounding can't leave
            // a crack where the ring closes.
            const float angle = math::TwoPi * static_cast<float>(step % Around) / Around;
            const Vec2 place =
                island.center + Vec2(std::sin(angle), std::cos(angle)) * (island.radius * Profile[ring].x);
            const float bulge = noise::Smooth(place / 70.0f, 4);
            // The factor goes above 1 when the bulge is over one half, so a clamping Lerp would
            // cut the bulges off. A bulge of 0.8 gives 1.15 of the radius and 1.18 of the height.
            // On the last ring, with radius 0, the points fall together on the peak.
            return AtHeight(math::LerpUnclamped(island.center, place, 0.75f + 0.5f * bulge),
                            island.height * Profile[ring].y * (0.7f + 0.6f * bulge));
        };
        const auto color = [](std::size_t ring) { return ring == 0 ? palette::Of(Cover::Sand) : Color::Hex(0x5C8046); };
        MeshBuilder& pen = geometry.Pen(CityLayer::Bulk, AtHeight(island.center, 0.0f));
        for (std::size_t ring = 1; ring < Profile.size(); ++ring) {
            for (int step = 0; step < Around; ++step) {
                shapes::Face(
                    pen, {point(ring - 1, step + 1), point(ring, step + 1), point(ring, step), point(ring - 1, step)},
                    color(ring - 1), color(ring));
            }
        }
    }
}

} // namespace

void ModelLand(const CityPlan& plan, CityGeometry& geometry) {
    // ModelPlain leaves each block's whole area open, so these two calls have to fill it, right
    // out to the square corners.
    for (const Block& block : plan.blocks) {
        ModelPavement(plan, block, geometry);
        ModelLots(block, geometry);
    }
    ModelPlain(plan, geometry);
    ModelQuays(plan, geometry);
    ModelTerrain(plan.terrain, geometry);
    ModelSea(geometry);
    ModelIslands(geometry);
}

} // namespace tolvane
