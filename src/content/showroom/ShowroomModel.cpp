/*
 * Models the hall in code: twelve flat bays in a ring, a round floor with a turntable in its
 * middle, and the lamps. Each bay is built at the origin and then turned into place by `AddBays`.
 * Light on the walls is painted into vertex colours, so the lamp panels and the light strips of
 * `RoomLight` have to agree in position. `ModelShowroom` sets the atmosphere first, since the
 * ceiling lamps are drawn from its strips.
 */
#include "content/showroom/ShowroomModel.h"

#include "content/modelling/ImagePainter.h"
#include "content/modelling/Outline.h"

namespace tolvane {
namespace {

constexpr int Bays = 12;
// Each bay spans 30 degrees. At a distance of `Radius` from the middle, half its width is `Radius`
// times tan 15 degrees, so neighbouring walls meet at their edges.
constexpr float HalfBay = ShowroomModel::Radius * 0.26795f; // tan 15 degrees
constexpr float Height = 5.0f;
constexpr float TileSize = 2.0f;

constexpr Color Dark = Color::Hex(0x0D0F14);
constexpr Color Cool = Color::Hex(0xDCEBFF);
constexpr Color Gold = Color::Hex(0xFBC30C);

// A bay is modelled with its wall in the plane z = 0, and the room towards -z.

void Panel(MeshBuilder& pen, Vec2 min, Vec2 max, float standOff) {
    // The corners run in the order that faces the panel to the room. `standOff` is the distance in
    // front of the wall; overlapping panels need different ones, or they would flicker.
    pen.Quad({min.x, min.y, -standOff}, {min.x, max.y, -standOff}, {max.x, max.y, -standOff},
             {max.x, min.y, -standOff});
}

/// A panel whose colour is `shade` at each point of a grid.
void ShadedPanel(MeshBuilder& pen, Vec2 min, Vec2 max, float standOff, IVec2 cells,
                 const std::function<Color(Vec2)>& shade) {
    std::vector<std::vector<Vec3>> columns(cells.x + 1);
    for (int x = 0; x <= cells.x; ++x) {
        for (int y = 0; y <= cells.y; ++y) {
            columns[x].emplace_back(glm::mix(min, max, Vec2(x, y) / Vec2(cells)), -standOff);
        }
    }
    // Only the vertices added from here on are recoloured, so earlier shapes in the same builder
    // keep their colours. `shade` gets the stored x and y, which are the bay's own as long as the
    // bay is not yet placed.
    const std::size_t first = pen.Vertices().size();
    pen.Loft(columns);
    for (MeshBuilder::Vertex& vertex : pen.Vertices().subspan(first)) {
        vertex.color = shade(Vec2(vertex.position));
    }
}

/// The light that the lamps at both edges of a bay, and the one along its foot, throw on its wall.
Color WallLight(Vec2 point) {
    const float fromEdge = HalfBay - std::abs(point.x);
    // Full up to a height of 3 m and gone at 4.8. At the foot of an edge the sum below is 0.1 +
    // 0.55 + 0.3 = 0.95, and in the middle of the wall high up it falls towards 0.1.
    const float upright = std::exp(-fromEdge * 1.5f) * glm::smoothstep(4.8f, 3.0f, point.y);
    const float foot = std::exp(-point.y * 1.1f);
    return math::Lerp(Dark, Color::Hex(0x4A5870), 0.1f + 0.55f * upright + 0.3f * foot);
}

// Draws a line of points as one quad per segment. Neighbouring points must differ, since a segment
// of no length cannot be normalized.
void Stroke(MeshBuilder& pen, std::span<const Vec2> points, float width, float standOff) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec2 along = glm::normalize(points[i] - points[i - 1]) * width * 0.5f;
        const Vec2 side(-along.y, along.x);
        // Both ends run on by 0.3 of the width, so that segments overlap at a bend instead of
        // leaving a notch.
        const Vec2 from = points[i - 1] - along * 0.6f;
        const Vec2 to = points[i] + along * 0.6f;
        pen.Quad({from - side, -standOff}, {from + side, -standOff}, {to + side, -standOff}, {to - side, -standOff});
    }
}

void AddBareWall(MeshBuilder& pen) {
    ShadedPanel(pen, {-HalfBay, 0.0f}, {HalfBay, Height}, 0.0f, {12, 6}, WallLight);
    pen.SetColor(Color::Hex(0x07080B));
    Panel(pen, {-HalfBay, 0.0f}, {HalfBay, 0.14f}, 0.03f);
    Panel(pen, {HalfBay - 0.2f, 0.0f}, {HalfBay, Height}, 0.06f);
    Panel(pen, {-HalfBay, 0.0f}, {0.2f - HalfBay, Height}, 0.06f);
    pen.SetColor(Cool);
    // These panels stand for the upright lamps and cover the same heights, 0.3 to 3.9, as the
    // strips in `RoomLight`; change them together.
    Panel(pen, {HalfBay - 0.07f, 0.3f}, {HalfBay, 3.9f}, 0.08f);
    Panel(pen, {-HalfBay, 0.3f}, {0.07f - HalfBay, 3.9f}, 0.08f);
    pen.SetColor(Cool.Shaded(0.55f));
    Panel(pen, {0.2f - HalfBay, 0.14f}, {HalfBay - 0.2f, 0.165f}, 0.03f);
}

void AddSlats(MeshBuilder& pen) {
    constexpr float Pitch = 0.24f;
    // Nineteen slats, the outermost centred at 2.16 from the middle. With half their width they
    // reach 2.23, just inside the glowing strip at their foot, which ends at 2.25.
    for (int slat = -9; slat <= 9; ++slat) {
        const float x = Pitch * static_cast<float>(slat);
        ShadedPanel(pen, {x - 0.07f, 0.2f}, {x + 0.07f, 4.4f}, 0.05f, {1, 4}, [](Vec2 point) {
            const float wash = std::exp(-point.y * 0.75f) * (1.0f - 0.1f * point.x * point.x);
            return math::Lerp(Dark, Color::Hex(0xC88A3A), wash);
        });
    }
    pen.SetColor(Color::Hex(0xFFD98A));
    Panel(pen, {-2.25f, 0.14f}, {2.25f, 0.19f}, 0.07f);
}

void AddSign(MeshBuilder& pen) {
    // Each letter is a list of strokes, and each stroke a line of points in a box about 1 by 1
    // with y up.
    static const std::vector<std::vector<std::vector<Vec2>>> letters{
        {{{0, 1}, {1, 1}}, {{0.5f, 1}, {0.5f, 0}}},
        {{{0.2f, 0}, {0, 0.2f}, {0, 0.8f}, {0.2f, 1}, {0.8f, 1}, {1, 0.8f}, {1, 0.2f}, {0.8f, 0}, {0.2f, 0}}},
        {{{0.1f, 1}, {0.1f, 0}, {1, 0}}},
        {{{-0.1f, 1}, {0.45f, 0}, {1, 1}}},
        {{{-0.15f, 0}, {0.4f, 1}, {0.95f, 0}}},
        {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}, {{0, 0.5f}, {0.8f, 0.5f}}},
    };
    ShadedPanel(pen, {-2.45f, 1.35f}, {2.45f, 2.55f}, 0.04f, {6, 4}, [](Vec2 point) {
        const float glow = 1.0f - glm::length((point - Vec2(0.0f, 1.95f)) / Vec2(2.9f, 0.8f));
        return math::Lerp(Color::Hex(0x090A0E), Color::Hex(0x4A3808), glow);
    });
    pen.SetColor(Gold);
    float left = -2.1f;
    for (const auto& letter : letters) {
        // Taken by value, as the loop below moves the points while the table has to stay as it is
        // for the next call.
        for (std::vector<Vec2> stroke : letter) {
            for (Vec2& point : stroke) {
                // Scales a letter to 0.42 and leans it to the right: its top is shifted by 0.08
                // against its foot. The letters stand from y = 1.74 to 2.16.
                point = Vec2(left + point.x * 0.42f + point.y * 0.08f, 1.74f + point.y * 0.42f);
            }
            Stroke(pen, stroke, 0.065f, 0.07f);
        }
        // Seven letters 0.615 apart put the last one at 1.59, and its top right corner at 2.09, so
        // the word is centred. Another number of letters needs another start or step.
        left += 0.615f;
    }
}

void AddShutter(MeshBuilder& pen) {
    pen.SetColor(Color::Hex(0x060709));
    Panel(pen, {-2.2f, 0.0f}, {2.2f, 3.35f}, 0.04f);
    for (int lath = 0; lath < 10; ++lath) {
        // Laths are 0.295 high at a step of 0.32, so the dark panel shows through as a line of
        // 0.025 between them. The last one ends at 3.205, below the panel's top of 3.35.
        const float y = 0.03f + 0.32f * static_cast<float>(lath);
        ShadedPanel(pen, {-2.08f, y}, {2.08f, y + 0.295f}, 0.06f, {4, 1}, [y](Vec2 point) {
            // The last term starts again at 0 on each lath and grows to 0.118 at its upper edge,
            // which makes the flat laths look curved.
            const float light = 0.2f + 0.17f * point.y - 0.04f * point.x * point.x + 0.4f * (point.y - y);
            return math::Lerp(Dark, Color::Hex(0x4C5668), light);
        });
    }
    pen.SetColor(Cool);
    Panel(pen, {-1.2f, 3.42f}, {1.2f, 3.48f}, 0.08f);
    pen.SetColor(Gold.Shaded(0.6f));
    for (int stripe = -7; stripe < 7; ++stripe) {
        const float x = 0.29f * static_cast<float>(stripe);
        // A slanted stripe whose top is shifted by its width of 0.14. The fourteen of them run
        // from -2.03 to 2.02.
        pen.Quad({x, 0.05f, -0.07f}, {x + 0.14f, 0.3f, -0.07f}, {x + 0.28f, 0.3f, -0.07f}, {x + 0.14f, 0.05f, -0.07f});
    }
}

void AddTyreRack(MeshBuilder& pen) {
    // Points of both profiles are a radius and a height along the axis. The rim begins where the
    // tyre ends, at 0.22 and 0.12, so no gap shows between them.
    static const std::vector<Vec2> tyre{{0.22f, -0.12f}, {0.31f, -0.12f}, {0.34f, -0.07f},
                                        {0.34f, 0.07f},  {0.31f, 0.12f},  {0.22f, 0.12f}};
    static const std::vector<Vec2> rim{{0.22f, 0.12f}, {0.19f, 0.06f}, {0.06f, 0.07f}, {0.0f, 0.11f}};
    for (const float y : {0.3f, 1.25f}) {
        pen.SetColor(Color::Hex(0xD8A420, 0.2f));
        pen.Box({0.0f, y, -0.45f}, {4.1f, 0.05f, 0.5f});
        for (int place = -2; place <= 2; ++place) {
            // The shelf's top is 0.025 above y and the tyre's radius is 0.34, so 0.365 stands the
            // tyre exactly on the shelf. The turn lays the axis towards the room, rim side in
            // front.
            const auto placed = pen.At({0.76f * static_cast<float>(place), y + 0.365f, -0.45f}, {-90.0f, 0.0f, 0.0f});
            pen.SetColor(Color::Hex(0x3C3E44, 0.15f)).Lathe(tyre, 14, 60.0f);
            pen.SetColor(Color::Hex(place % 2 == 0 ? 0xC4C8D0 : 0xC0A058, 0.7f)).Lathe(rim, 14);
        }
    }
    pen.SetColor(Color::Hex(0x5C616C, 0.2f));
    pen.BothSides([&] { pen.Box({2.05f, 1.1f, -0.45f}, {0.06f, 2.2f, 0.52f}); });
}

// Cabinets and worktop are furniture and so get lit. The glowing strip and the panel it shines on
// go into the walls, which are unlit and show their colours as painted.
void AddWorkbench(MeshBuilder& walls, MeshBuilder& pen) {
    for (int cabinet = -2; cabinet <= 2; ++cabinet) {
        const float x = 0.86f * static_cast<float>(cabinet);
        pen.SetColor(Color::Hex(cabinet % 2 == 0 ? 0xD02A2A : 0x565C68, 0.4f));
        pen.Box({x, 0.5f, -0.36f}, {0.83f, 0.84f, 0.6f});
        pen.SetColor(Color::Hex(0x565C68, 0.4f)).Box({x, 2.05f, -0.22f}, {0.83f, 0.6f, 0.36f});
        pen.SetColor(Color::Hex(0xA8ACB4, 0.6f));
        for (const float y : {0.3f, 0.52f, 0.68f, 0.82f}) {
            // The handles lie 0.01 in front of the cabinet doors, whose face is at 0.36 + 0.3 =
            // 0.66.
            Panel(pen, {x - 0.33f, y}, {x + 0.33f, y + 0.025f}, 0.67f);
        }
    }
    pen.SetColor(Color::Hex(0xA8ACB4, 0.6f)).Box({0.0f, 0.945f, -0.38f}, {4.4f, 0.05f, 0.68f});

    // Fills the wall between the worktop, whose top is at 0.97, and the hanging cabinets, which
    // begin at 1.75. It gets brighter upwards, to the strip under the cabinets.
    ShadedPanel(walls, {-2.14f, 0.97f}, {2.14f, 1.75f}, 0.04f, {1, 2},
                [](Vec2 point) { return math::Lerp(Color::Hex(0x232A36), Color::Hex(0x72829C), point.y - 0.9f); });
    walls.SetColor(Cool);
    Panel(walls, {-2.1f, 1.72f}, {2.1f, 1.75f}, 0.3f);
}

void AddBays(ShowroomModel& room) {
    for (int bay = 0; bay < Bays; ++bay) {
        MeshBuilder walls;
        MeshBuilder furniture;
        AddBareWall(walls);
        // The pattern repeats after six bays, so opposite walls match: bays 1 and 7, at 30 and 210
        // degrees, both carry the sign. Remainders 2 and 5 get the slats.
        switch (bay % (Bays / 2)) {
        case 0:
            AddShutter(walls);
            break;
        case 1:
            AddSign(walls);
            break;
        case 3:
            AddWorkbench(walls, furniture);
            break;
        case 4:
            AddTyreRack(furniture);
            break;
        default:
            AddSlats(walls);
        }
        const Quat turn = math::Euler(0.0f, 360.0f / Bays * static_cast<float>(bay), 0.0f);
        // The bay's +z points away from the middle after the turn, so its room side, -z, faces
        // inwards.
        const Mat4 place = math::Compose(turn * math::Forward * ShowroomModel::Radius, turn);
        // Neither local is read again: they hold the placement during the two `Append` calls and
        // have to live until then.
        const auto wallsPlaced = room.walls.At(place);
        const auto furniturePlaced = room.furniture.At(place);
        room.walls.Append(walls);
        room.furniture.Append(furniture);
    }
}

Atmosphere RoomLight() {
    Atmosphere light = Atmosphere::Showroom();
    light.sunElevation = 80.0f;
    light.sunIntensity = 0.7f;
    light.skyLight = Color::Hex(0xC4C8D2);
    light.groundLight = Color::Hex(0x94969E);
    light.zenith = Color::Hex(0x666A76);
    light.horizon = Color::Hex(0x8C94A4);
    // Has to come before the uprights are added, or it would widen them from 0.22 to 0.3 as well.
    for (Atmosphere::LightStrip& strip : light.strips) {
        strip.width = 0.3f;
    }
    // The upright lamps between the bays are what runs along the doors as the camera circles.
    for (int bay = 0; bay < Bays; ++bay) {
        // The half step puts each lamp between two bays: 15 degrees for the first, 45 for the
        // second.
        const Vec3 foot = math::Euler(0.0f, 360.0f / Bays * (static_cast<float>(bay) + 0.5f), 0.0f) * math::Forward *
                          ShowroomModel::Radius;
        light.strips.push_back({.from = foot + math::Up * 0.3f,
                                .to = foot + math::Up * 3.9f,
                                .width = 0.22f,
                                .color = Cool,
                                .intensity = 3.0f});
    }
    return light;
}

void AddCeilingLamps(ShowroomModel& room) {
    room.walls.SetColor(Color::White);
    for (const Atmosphere::LightStrip& strip : room.atmosphere.strips) {
        // Picks the ceiling strips by height, leaving out the uprights, which start at 0.3. The
        // test also protects the cross product below, which is zero for an upright strip and
        // cannot be normalized.
        if (strip.from.y > 4.0f) {
            // Only the underside, so that a camera high above the car looks past them.
            const Vec3 side = glm::normalize(glm::cross(math::Up, strip.to - strip.from)) * strip.width * 0.5f;
            room.walls.Quad(strip.from + side, strip.to + side, strip.to - side, strip.from - side);
        }
    }
}

/// A flat ring that faces up, with a colour at each of its radii, from the outside in.
void AddRings(MeshBuilder& pen, std::initializer_list<std::pair<float, Color>> rings, int segments, float y) {
    // The profile holds only radii and the height, so the colours are given to the finished
    // vertices by their distance from the middle.
    std::vector<Vec2> profile;
    for (const auto& [radius, color] : rings) {
        profile.emplace_back(radius, y);
    }
    const std::size_t first = pen.Vertices().size();
    pen.Lathe(profile, segments);
    for (MeshBuilder::Vertex& vertex : pen.Vertices().subspan(first)) {
        const float distance = glm::length(math::Flat(vertex.position));
        // The nearest ring is taken instead of an equal radius, as rounding can put a vertex
        // slightly off its ring.
        const auto miss = [distance](const auto& ring) { return std::abs(ring.first - distance); };
        vertex.color = std::ranges::min(rings, {}, miss).second;
        // The texture is laid flat from above and repeats every 2 m: the point x = 2, z = 0 gets
        // (1.5, 0.5).
        vertex.uv = Vec2(vertex.position.x, vertex.position.z) / TileSize + 0.5f;
    }
}

void AddFloor(ShowroomModel& room) {
    constexpr int Segments = 64;
    constexpr float Edge = ShowroomModel::TurntableRadius;
    // The floor is a ring that ends at `Edge`, where the turntable begins, so the two never
    // overlap. Outside it runs 0.6 past `Radius`, because the corners between the bays lie farther
    // out than the middles of the walls.
    AddRings(room.floor,
             {{ShowroomModel::Radius + 0.6f, Color::Hex(0x1C2028)},
              {8.0f, Color::Hex(0x1A1D24)},
              {4.6f, Color::Hex(0x272A32)},
              {Edge + 0.45f, Color::Hex(0x3A3C42)},
              {Edge, Color::Hex(0x6A5C38)}},
             Segments, 0.0f);
    // The radii 0.22 and 0.23 inside the edge are only 0.01 apart, so the colour changes there as
    // a sharp line and not as a gradient.
    AddRings(room.turntable,
             {{Edge, Color::Hex(0x24262B)},
              {Edge - 0.22f, Color::Hex(0x2A2C32)},
              {Edge - 0.23f, Color::Hex(0x30343C)},
              {0.0f, Color::Hex(0x585C66)}},
             Segments, 0.0f);
    AddRings(room.walls, {{Edge + 0.022f, Gold}, {Edge - 0.022f, Gold}}, Segments, 0.004f);

    ImagePainter tile(256, 256, Color::White.Shaded(0.92f));
    tile.Mottle(0.08f, 4);
    // Joints are drawn along two edges only, since the repeated tile next to it brings the other
    // two. Two of 256 pixels make about 1.6 cm on a tile of 2 m.
    tile.Rectangle({0.0f, 0.0f}, {256.0f, 2.0f}, Color::White.Shaded(0.4f));
    tile.Rectangle({0.0f, 0.0f}, {2.0f, 256.0f}, Color::White.Shaded(0.4f));
    room.floorTexture = tile.ToTexture();
}

} // namespace

ShowroomModel ModelShowroom() {
    ShowroomModel room;
    room.atmosphere = RoomLight();
    AddBays(room);
    AddCeilingLamps(room);
    AddFloor(room);
    return room;
}

} // namespace tolvane
