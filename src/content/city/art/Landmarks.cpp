/*
 * Builds landmark models from stacked outlines, boxes, bars and textured panels, placed round the
 * origin with y as height. Geometry is appended to the model's separate meshes, such as bulk,
 * street, facades and water, and apart from the pond a model also gets solids or posts that are
 * coarser than what is seen. Stacked pieces repeat the height at which they meet, so moving a
 * joint means changing both of them. A turned copy needs the object returned by At to stay alive
 * in a local while it is drawn. The turbine's rotor is returned as a mesh of its own, built round
 * its axis.
 */
#include "content/city/art/CityAtlas.h"
#include "content/city/art/FixtureModel.h"
#include "content/city/art/Palette.h"
#include "content/city/art/Shapes.h"

namespace tolvane::fixtures {

using namespace shapes;
using palette::Copper;
using palette::Coral;
using palette::Iron;
using palette::Ivory;
using palette::Navy;
using palette::Stone;

namespace {

Outline Square(float side) {
    return Around(Rect::FromCenter({}, Vec2(side)));
}

/// A low wall round a pool, with the water inside it.
void AddBasin(FixtureModel& model, const Outline& outer, float share, float height, float level) {
    const Outline inner = Scaled(outer, share);
    // Walking the outline the other way round turns the faces inwards, so that the inside of the
    // wall is seen across the water.
    const Outline backwards(inner.rbegin(), inner.rend());
    Sides(model.street, outer, 0.0f, outer, height, Stone);
    Sides(model.street, outer, height, inner, height + 0.01f, Ivory);
    Sides(model.street, backwards, 0.0f, backwards, height, Stone.Shaded(0.8f));
    Lid(model.water, inner, level, palette::Shallows);
}

} // namespace

void ClockTower(FixtureModel& model, int) {
    constexpr Color Brick = Color::Hex(0xC9805E);
    MeshBuilder& pen = model.bulk;
    Prism(pen, Square(8.0f), 0.0f, 5.0f, Stone);
    Sides(pen, Square(6.6f), 5.0f, Square(6.6f), 25.0f, Brick);
    Sides(pen, Square(6.6f), 25.0f, Square(7.8f), 26.0f, Ivory);
    Sides(pen, Square(7.8f), 26.0f, Square(7.8f), 33.0f, Stone);
    Sides(pen, Square(7.8f), 33.0f, Square(9.0f), 33.8f, Ivory);
    Sides(pen, Square(9.0f), 33.8f, Square(4.6f), 37.0f, Copper);
    Sides(pen, Square(4.6f), 37.0f, Square(4.6f), 40.0f, Ivory);
    Pyramid(pen, Square(5.4f), 40.0f, 50.0f, Copper);
    for (const Side side : AllSides) {
        // The details are written once, for the face towards +Z, and repeated by turning. They go
        // to two meshes, so both have to be turned.
        const auto turned = pen.At(math::Zero, {0.0f, YawOf(side), 0.0f});
        const auto alsoTurned = model.facades.At(math::Zero, {0.0f, YawOf(side), 0.0f});
        // The stage is 7.8 wide, so its wall lies 3.9 out and the clock at 4.0 stands 0.1 in front
        // of it. In one plane the two surfaces would flicker. The plain panels below keep 0.06
        // clear of their walls in the same way, such as 3.36 against 3.3.
        Panel(model.facades, {0.0f, 29.5f, 4.0f}, {5.6f, 5.6f},
              atlas::Emblem.Uv(static_cast<int>(atlas::Emblems::Clock)));
        Crate(pen, {3.1f, 5.0f, 3.1f}, {0.9f, 20.0f, 0.9f}, Stone);
        for (const float y : {9.5f, 15.0f, 20.5f}) {
            Panel(pen, {0.0f, y, 3.36f}, {1.1f, 3.2f}, {}, Navy);
        }
        Panel(pen, {0.0f, 1.7f, 4.06f}, {2.2f, 3.4f}, {}, palette::Bark);
        Panel(pen, {0.0f, 38.5f, 2.36f}, {2.0f, 2.2f}, {}, Iron);
    }
    model.AddPost(math::Zero, 8.0f, 33.0f);
}

void Fountain(FixtureModel& model, int) {
    const auto ring = [](float radius) { return Circle({}, radius, 12); };
    AddBasin(model, ring(6.5f), 0.9f, 0.8f, 0.6f);
    MeshBuilder& pen = model.street;
    Sides(pen, ring(1.2f), 0.0f, ring(0.6f), 2.2f, Stone);
    Sides(pen, ring(0.6f), 2.2f, ring(3.0f), 3.0f, Ivory);
    Lid(model.water, ring(3.0f), 3.0f, palette::Shallows);
    Sides(pen, ring(0.5f), 3.0f, ring(0.3f), 4.8f, Stone);
    pen.SetColor(palette::Amber).Ellipsoid({0.0f, 5.5f, 0.0f}, Vec3(0.9f), 8);
    for (const Vec2& out : Circle({}, 1.0f, 8)) {
        // The jet starts just inside the bowl's rim, at 2.9 of 3.0, and falls to the pool's level
        // of 0.6 at a radius of 4.7, well within the basin wall. Four points give three bars.
        const std::array jet{AtHeight(out * 2.9f, 3.0f), AtHeight(out * 3.7f, 2.9f), AtHeight(out * 4.3f, 2.1f),
                             AtHeight(out * 4.7f, 0.6f)};
        for (std::size_t i = 1; i < jet.size(); ++i) {
            Bar(model.trim, jet[i - 1], jet[i], 0.12f, Color::Hex(0xDDF3F7));
        }
    }
    // A box looks the same after half a turn, so three of them at steps of 60 degrees cover six
    // directions. Their corners lie about 6.6 out, close to the basin's radius of 6.5.
    for (const float yaw : {0.0f, 60.0f, 120.0f}) {
        model.solids.push_back({math::Up * 0.5f, {11.6f, 1.0f, 6.4f}, yaw});
    }
}

/// Shallow enough to drive through.
void Pond(FixtureModel& model, int) {
    Outline shore = Circle({}, 1.0f, 20);
    for (Vec2& corner : shore) {
        // The product of the unit coordinates peaks at 0.5 on the diagonals, so the shore bulges
        // by 8 percent in two opposite quarters and draws in by as much in the others. The factor
        // is worked out before the corner is overwritten.
        corner *= Vec2(23.0f, 18.0f) * (1.0f + 0.16f * corner.x * corner.y);
    }
    AddBasin(model, shore, 0.95f, 0.14f, 0.1f);
}

void Bandstand(FixtureModel& model, int) {
    const auto ring = [](float radius) { return Circle({}, radius, 8); };
    Prism(model.street, ring(6.0f), 0.0f, 1.0f, Stone);
    for (const Vec2& foot : ring(5.4f)) {
        // The roof's underside slopes from 5.6 in the middle to 4.9 at the edge, which is about
        // 5.05 above the posts. Ending at 5.2 sinks them into it and leaves no gap.
        Bar(model.street, AtHeight(foot, 1.0f), AtHeight(foot, 5.2f), 0.26f, Ivory);
    }
    Sides(model.bulk, ring(0.1f), 5.6f, ring(6.8f), 4.9f, Ivory);
    Sides(model.bulk, ring(6.8f), 4.9f, ring(6.8f), 5.4f, Ivory);
    Sides(model.bulk, ring(6.8f), 5.4f, ring(2.2f), 7.2f, Copper);
    Pyramid(model.bulk, ring(2.2f), 7.2f, 10.0f, Copper);
    model.AddPost(math::Zero, 9.5f, 5.0f);
}

void FerrisWheel(FixtureModel& model, int) {
    constexpr int Cabins = 16;
    constexpr float Radius = 24.0f;
    // The height leaves room for the lowest cabin: 29 less the radius of 24 puts its hook at 5,
    // and its floor hangs 3.4 lower, at 1.6. The platform's top is at 1.2, so a larger radius
    // needs a higher hub.
    constexpr Vec3 Hub{0.0f, 29.0f, 0.0f};
    MeshBuilder& pen = model.bulk;
    const auto rim = [&](int i, float share, float z) {
        // Spoke 0 points straight up. An index of 16 comes round to spoke 0 again, so the last rim
        // bar closes the circle without a modulo.
        const float angle = math::TwoPi * static_cast<float>(i) / Cabins;
        return Hub + Vec3(std::sin(angle) * Radius * share, std::cos(angle) * Radius * share, z);
    };
    for (int i = 0; i < Cabins; ++i) {
        for (const float z : {-1.5f, 1.5f}) {
            Bar(pen, rim(i, 1.0f, z), rim(i + 1, 1.0f, z), 0.45f, Ivory);
            Bar(pen, rim(i, 0.0f, z), rim(i, 1.0f, z), 0.22f, Ivory);
        }
        Bar(pen, rim(i, 0.6f, 0.0f), rim(i + 1, 0.6f, 0.0f), 0.4f, Coral);
        const Vec3 hook = rim(i, 1.0f, 0.0f);
        // The outline is laid flat round the hook and not turned with the spoke, so that the
        // cabins hang level wherever they are on the wheel.
        const Outline cabin = Circle(OnMap(hook), 1.5f, 6);
        const Color color = palette::Accents[i % 4];
        Sides(pen, Scaled(cabin, 0.05f), hook.y - 3.4f, cabin, hook.y - 3.0f, color);
        Sides(pen, cabin, hook.y - 3.0f, cabin, hook.y - 1.9f, color);
        Sides(pen, cabin, hook.y - 1.9f, cabin, hook.y - 0.9f, Navy);
        Pyramid(pen, cabin, hook.y - 0.9f, hook.y, color);
    }
    pen.SetColor(palette::Amber).Cylinder(Hub + math::Back * 3.2f, Hub + math::Forward * 3.2f, 1.8f, 10);
    for (const float x : {-13.0f, 13.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            // The legs lean in to 2.6 on either side of the hub, outside the rims at 1.5 but still
            // on the axle, which reaches 3.2.
            Bar(pen, {x, 0.0f, 6.0f * z}, Hub + math::Forward * (2.6f * z), 0.9f, palette::Teal);
        }
    }
    Crate(pen, math::Zero, {29.0f, 1.2f, 14.0f}, Stone);
    model.AddSolid(math::Zero, {29.0f, 3.0f, 14.0f});
}

/// The pumps are under a canopy at the origin, with the kiosk on its right.
void PetrolStation(FixtureModel& model, int) {
    model.bulk.SetColor(Coral).Box({0.0f, 6.2f, 0.0f}, {22.0f, 1.4f, 14.0f});
    model.street.SetColor(Ivory).Box({0.0f, 5.45f, 0.0f}, {21.4f, 0.2f, 13.4f});
    for (const Side side : AllSides) {
        const auto turned = model.signs.At(math::Zero, {0.0f, YawOf(side), 0.0f});
        // The canopy is 22 by 14, so its faces lie 11 or 7 from the middle. The sign has to be
        // moved out by the right one, plus 0.06 to clear the face.
        const bool isLong = side == Side::North || side == Side::South;
        Panel(model.signs, {0.0f, 6.2f, isLong ? 7.06f : 11.06f}, {10.0f, 1.25f},
              atlas::CaptionUv(atlas::Captions::Fuel));
    }
    for (const float x : {-5.5f, 5.5f}) {
        Bar(model.street, {x, 0.0f, 0.0f}, {x, 5.5f, 0.0f}, 0.5f, Ivory);
        Crate(model.trim, {x, 0.0f, 0.0f}, {1.3f, 0.2f, 6.4f}, palette::Concrete);
        for (const float z : {-2.0f, 2.0f}) {
            Crate(model.street, {x, 0.0f, z}, {0.6f, 1.2f, 1.1f}, Coral);
            Crate(model.street, {x, 1.2f, z}, {0.6f, 0.8f, 1.1f}, Ivory);
        }
        // One solid covers both pumps of an island: they reach 2.55 from its middle, and the solid
        // 2.6. It leaves out the ends of the low kerb, which reach 3.2.
        model.AddSolid({x, 0.0f, 0.0f}, {0.8f, 5.0f, 5.2f});
    }
    const Rect kiosk = Rect::FromCenter({19.5f, 2.0f}, {8.0f, 16.0f});
    const Outline walls = Around(kiosk);
    for (std::size_t i = 0; i < walls.size(); ++i) {
        // The next corner comes first, against the order of the outline, which decides the side
        // that the wall faces. The modulo joins the last corner to the first. The sides are 8 and
        // 16 long in turn, hence the alternating 1 and 2.
        Wall(model.facades, walls[(i + 1) % walls.size()], walls[i], 0.0f, 4.4f, Color::White,
             atlas::Shop[1].Uv(2, i % 2 == 0 ? 1.0f : 2.0f));
    }
    Prism(model.bulk, Scaled(walls, 1.04f), 4.4f, 5.0f, Coral);
    model.AddSolid(AtHeight(kiosk.Center(), 0.0f), {kiosk.width, 5.0f, kiosk.height});
}

void ControlTower(FixtureModel& model, int) {
    const auto ring = [](float radius) { return Circle({}, radius, 8); };
    const Outline office = Square(17.0f);
    for (std::size_t i = 0; i < office.size(); ++i) {
        Wall(model.facades, office[(i + 1) % office.size()], office[i], 0.0f, 4.6f, Ivory, atlas::Lobby.Uv(0, 4.0f));
    }
    MeshBuilder& pen = model.bulk;
    Prism(pen, Scaled(office, 1.05f), 4.6f, 5.3f, Ivory);
    Sides(pen, ring(3.4f), 5.3f, ring(2.8f), 20.0f, Ivory);
    Sides(pen, ring(2.8f), 20.0f, ring(2.7f), 23.0f, Coral);
    Sides(pen, ring(2.7f), 23.0f, ring(5.2f), 26.0f, Ivory);
    Sides(pen, ring(5.2f), 26.0f, ring(6.2f), 29.5f, Color::Hex(0x2F6578));
    Prism(pen, ring(6.6f), 29.5f, 30.4f, Ivory);
    Bar(pen, math::Up * 30.0f, math::Up * 37.0f, 0.25f, Coral);
    // The post is as wide and high as the office with its roof; the shaft and cab above 5.3 are
    // left out.
    model.AddPost(math::Zero, 17.0f, 5.3f);
}

void Aeroplane(FixtureModel& model, int variant) {
    // The variant is used directly as an index, so it has to be from 0 to 5.
    const Color color = palette::Accents[variant];
    MeshBuilder& pen = model.street;
    const Vec3 nose{0.0f, 1.5f, 3.6f};
    pen.SetColor(color).Cone({0.0f, 1.55f, 2.0f}, nose, 0.8f, 0.5f, 8);
    // The nose, this barrel and the tail meet at z 2.0 and -0.6 with the same radius of 0.8, so
    // the hull has no step. Change the three together.
    pen.SetColor(Ivory).Cylinder({0.0f, 1.55f, -0.6f}, {0.0f, 1.55f, 2.0f}, 0.8f, 8, false);
    pen.Cone({0.0f, 1.9f, -4.8f}, {0.0f, 1.55f, -0.6f}, 0.18f, 0.8f, 8);
    pen.SetColor(Navy).Ellipsoid({0.0f, 2.1f, 0.9f}, {0.62f, 0.6f, 1.4f}, 8);
    pen.SetColor(Ivory).Box({0.0f, 2.7f, 0.6f}, {9.0f, 0.16f, 1.7f});
    pen.SetColor(color).Box({0.0f, 2.0f, -4.4f}, {3.6f, 0.1f, 1.0f});
    Sheet(pen, {{0.0f, 2.0f, -3.4f}, {0.0f, 3.7f, -4.5f}, {0.0f, 3.7f, -5.1f}, {0.0f, 2.0f, -4.9f}}, color);
    Bar(pen, nose + Vec3(-0.7f, -0.8f, 0.1f), nose + Vec3(0.7f, 0.8f, 0.1f), 0.12f, Iron);
    for (const float side : {-1.0f, 1.0f}) {
        // The main wing ends 4.5 out, and a tip centred at 5.1 with a width of 1.2 carries on from
        // there to 5.7.
        pen.SetColor(color).Box({side * 5.1f, 2.7f, 0.6f}, {1.2f, 0.16f, 1.7f});
        Bar(pen, {side * 0.6f, 1.1f, 0.8f}, {side * 3.0f, 2.65f, 0.8f}, 0.08f, Ivory);
        Bar(pen, {side * 0.4f, 1.0f, 0.4f}, {side * 1.2f, 0.3f, 0.4f}, 0.1f, Iron);
        pen.SetColor(Iron).Cylinder({side * 1.1f, 0.3f, 0.4f}, {side * 1.35f, 0.3f, 0.4f}, 0.3f, 6);
    }
    Bar(pen, {0.0f, 0.0f, 2.8f}, {0.0f, 1.1f, 2.7f}, 0.2f, Iron);
    model.AddSolid({0.0f, 0.0f, -0.5f}, {1.7f, 2.6f, 8.2f});
}

void Grandstand(FixtureModel& model, int) {
    constexpr int Rows = 7;
    constexpr float Width = 60.0f;
    MeshBuilder& pen = model.bulk;
    for (int row = 0; row < Rows; ++row) {
        const float top = 1.6f + 0.8f * static_cast<float>(row);
        // Rows go back by their own depth of 1.6, so they touch without overlapping. The front one
        // is 1.6 high at z 5.0, and the seventh 6.4 high at z -4.6.
        const float z = 5.0f - 1.6f * static_cast<float>(row);
        Crate(pen, {0.0f, 0.0f, z}, {Width, top, 1.6f}, palette::Concrete);
        for (int block = 0; block < 5; ++block) {
            // Blocks stand 12 apart and are 10.4 wide, which leaves aisles of 1.6. The outer ones
            // end at 29.2, inside the half width of 30.
            Crate(model.street, {12.0f * static_cast<float>(block - 2), top, z - 0.3f}, {10.4f, 0.5f, 0.6f},
                  palette::Accents[block % 3]);
        }
    }
    for (const float x : {-29.0f, -10.0f, 10.0f, 29.0f}) {
        Bar(pen, {x, 0.0f, -5.6f}, {x, 11.0f, -5.6f}, 0.5f, Iron);
    }
    pen.SetColor(Ivory).Box({0.0f, 11.2f, -0.5f}, {Width + 1.0f, 0.5f, 11.0f});
    Panel(model.facades, {0.0f, 12.6f, 5.0f}, {22.0f, 2.75f}, atlas::CaptionUv(atlas::Captions::DriftYard));
    // A single box stands in for the steps. From -5.4 to 5.8 it has exactly the depth of the seven
    // rows.
    model.AddSolid({0.0f, 0.0f, 0.2f}, {Width, 6.0f, 11.2f});
}

void TurbineMast(FixtureModel& model) {
    // The foot starts 3 below the origin, so that no gap shows where the ground falls away.
    model.bulk.SetColor(Ivory).Cone(math::Down * 3.0f, math::Up * TurbineHub.y, 2.1f, 1.0f, 8, false);
    model.bulk.Box({0.0f, TurbineHub.y, -0.8f}, {2.8f, 2.8f, 7.4f});
    model.AddPost(math::Down * 3.0f, 3.6f, 20.0f);
}

MeshBuilder TurbineRotor() {
    MeshBuilder pen;
    pen.SetColor(Ivory).Cone(math::Back * 0.8f, math::Forward * 2.0f, 1.4f, 0.3f, 8);
    for (const float roll : {0.0f, 120.0f, 240.0f}) {
        const auto turned = pen.At(math::Zero, {0.0f, 0.0f, roll});
        // One edge stays at -0.6 while the chord changes, so the blade widens to one side: a chord
        // of 1.2 ends at 0.6, and one of 2.8 at 2.2.
        const auto section = [](float chord) { return Around({-0.6f, -0.25f, chord, 0.5f}); };
        Sides(pen, section(1.2f), 0.0f, section(2.8f), 6.0f, Ivory);
        Sides(pen, section(2.8f), 6.0f, section(1.0f), 25.0f, Ivory);
        Sides(pen, section(1.0f), 25.0f, section(0.3f), 30.0f, Coral);
    }
    return pen;
}

} // namespace tolvane::fixtures
