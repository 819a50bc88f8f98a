/*
 * Paints a city plan into a square image, from the ground up: land, yards and blocks, roofs,
 * fixtures, ramps, runway marks and finally roads. Later layers cover earlier ones, so the order
 * of the calls decides what stays visible. Positions in metres go through ToPixels, which puts the
 * origin in the middle of the image.
 */
#include "content/city/art/Minimap.h"

#include "content/city/CityPlan.h"
#include "content/city/art/AtlasPainter.h"

namespace tolvane {
namespace {

constexpr int Pixels = 1024;
constexpr float PixelsPerMetre = Pixels / city::MapSize;

// The ground is dark and the roofs darker still, so that the streets stand out and the HUD's icons on top of them.
constexpr Color Sea = Color::Hex(0x173B57);
constexpr Color Meadow = Color::Hex(0x2A4234);
constexpr Color Roofs = Color::Hex(0x242A35);
constexpr Color Street = Color::Hex(0xC3C8D0);
constexpr Color Highway = Color::Hex(0xE5BE6E);

Color MapColor(Cover cover) {
    // The entries follow the order of Cover, as do those of palette::Of, so a new cover needs a
    // colour in both.
    constexpr std::array<std::uint32_t, 6> Covers{0x4A505C, 0x434955, 0x383E4A, 0x31503B, 0x5A4A38, 0x6E6750};
    return Color::Hex(Covers[static_cast<int>(cover)]);
}

Vec2 ToPixels(const Vec2& point) {
    return point * PixelsPerMetre + 0.5f * Pixels;
}

void FillArea(const AtlasPainter& map, const Rect& area, Color color) {
    // Both edges are rounded, rather than one edge and the size, so that areas with a common edge
    // meet on the same pixel.
    const IVec2 min = glm::round(ToPixels(area.Min()));
    const IVec2 max = glm::round(ToPixels(area.Max()));
    map.Fill(min.x, min.y, max.x - min.x, max.y - min.y, color);
}

/// The hills are shaded as if lit from the north-west.
void PaintLand(const AtlasPainter& map, const Terrain& terrain) {
    constexpr int Step = 4;
    for (int y = 0; y < Pixels; y += Step) {
        for (int x = 0; x < Pixels; x += Step) {
            // Undoes ToPixels for the middle of the cell: the first one has its centre at pixel 2,
            // which is 510 pixels before the origin.
            const Vec2 point = (Vec2(x, y) + 0.5f * (Step - Pixels)) / PixelsPerMetre;
            const float offshore = Terrain::Offshore(point);
            Color color = offshore > 20.0f ? Sea : (offshore > 0.0f ? MapColor(Cover::Sand) : Meadow);
            if (offshore <= 0.0f && !city::Plain.Contains(point)) {
                const float slope = terrain.HeightAt(point) - terrain.HeightAt(point + Vec2(-10.0f, 10.0f));
                // Ground that is higher than the point to its north-west faces the light and turns
                // brighter. The effect is full at a difference of 5 m, where 0.05 times 5 reaches
                // the limit of 0.25.
                color = color.Shaded(1.0f + math::Clamp(0.05f * slope, -0.25f, 0.25f));
            }
            map.Fill(x, y, Step, Step, color);
        }
    }
    FillArea(map, Area(city::QuayWest, -city::MapSize, city::QuayEast, city::Plain.y), Sea);
}

void PaintRoad(const AtlasPainter& map, const Road& road, Color color) {
    for (std::size_t i = 1; i < road.points.size(); ++i) {
        const RoadPoint& to = road.points[i];
        // A segment has one width, taken from the point where it ends. A road with fewer than two
        // points draws nothing.
        map.Line(ToPixels(OnMap(road.points[i - 1].position)), ToPixels(OnMap(to.position)),
                 2.0f * to.halfWidth * PixelsPerMetre, color);
    }
}

void PaintRoads(const AtlasPainter& map, const RoadNetwork& network) {
    for (const Road& road : network.Roads()) {
        if (road.kind != RoadKind::Ring) {
            PaintRoad(map, road, Street);
        }
    }
    // The ring is painted in a second pass, so that it runs unbroken over the streets it crosses.
    for (const Road& road : network.Roads()) {
        if (road.kind == RoadKind::Ring) {
            PaintRoad(map, road, Highway);
        }
    }
    for (const Junction& junction : network.Junctions()) {
        const bool isOnRing = junction.center.y > 0.0f;
        // Swapping x and z stretches the patch across the direction to the origin, which is along
        // the ring: a junction with x at 0 grows by 8 m in x. Off both axes it grows both ways.
        const Vec2 along = isOnRing ? glm::abs(glm::sign(Vec2(junction.center.z, junction.center.x))) * 8.0f : Vec2();
        FillArea(map, Rect::FromCenter(OnMap(junction.center), 2.0f * junction.halfSize + along),
                 isOnRing ? Highway : Street);
    }
}

} // namespace

Image PaintMinimap(const CityPlan& plan) {
    Image image(Pixels, Pixels);
    const AtlasPainter map(image, {}, {Pixels, Pixels});
    PaintLand(map, plan.terrain);
    for (const Yard& yard : plan.yards) {
        FillArea(map, yard.area, MapColor(yard.cover));
    }
    for (const Block& block : plan.blocks) {
        FillArea(map, block.area, MapColor(block.cover));
    }
    for (const Building& building : plan.buildings) {
        // Drawing in the edges by 0.7 m keeps a thin line of ground between neighbouring roofs.
        FillArea(map, building.footprint.Expanded(-0.7f),
                 Roofs.Shaded(building.kind == Building::Kind::Tower ? 1.15f : 1.0f));
    }
    for (const Fixture& fixture : plan.fixtures) {
        if (fixture.kind == Fixture::Kind::Pond) {
            map.Disc(ToPixels(OnMap(fixture.position)), 20.0f * PixelsPerMetre, Sea);
        } else if (fixture.kind == Fixture::Kind::Container) {
            const Vec2 half = OnMap(Pose::Facing({}, fixture.yaw).Forward()) * 5.0f;
            map.Line(ToPixels(OnMap(fixture.position) - half), ToPixels(OnMap(fixture.position) + half), 2.0f,
                     MapColor(Cover::Paving));
        }
    }
    for (const Ramp& ramp : plan.ramps) {
        const Vec3 lip = Pose::Facing(ramp.foot, ramp.yaw).TransformPoint(math::Forward * (ramp.length + ramp.deck));
        map.Line(ToPixels(OnMap(ramp.foot)), ToPixels(OnMap(lip)), ramp.width * PixelsPerMetre, Color::Hex(0x3F9EA2));
    }
    // Dashes of 18 m alternate with gaps of 18 m. The last starts more than 20 m before the end,
    // so it stops at least 2 m short of it.
    for (float z = city::Runway.y + 20.0f; z < city::Runway.Max().y - 20.0f; z += 36.0f) {
        FillArea(map, {city::Runway.Center().x - 1.5f, z, 3.0f, 18.0f}, Street);
    }
    PaintRoads(map, plan.roads);
    return image;
}

} // namespace tolvane
