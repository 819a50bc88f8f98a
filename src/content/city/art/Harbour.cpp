/*
 * Builds the fixtures of the harbour, from a single container to a loaded ship. Containers go to
 * the facades, where they take their picture from the atlas, while nearly everything else is plain
 * colour in the bulk. AddContainer serves both the container that stands alone and the ship's
 * load, and Hull gives the deck plan of ship and yacht, which is then scaled to shape the sides.
 * The solids are rough boxes added by hand and don't follow the drawn shapes when those change.
 */
#include "content/city/art/CityAtlas.h"
#include "content/city/art/FixtureModel.h"
#include "content/city/art/Palette.h"
#include "content/city/art/Shapes.h"
#include "engine/math/Random.h"

namespace tolvane::fixtures {

using namespace shapes;
using palette::Coral;
using palette::Iron;
using palette::Ivory;
using palette::Navy;

namespace {

// Width, height and length. The ship sets containers 2.7 apart across and 13.5 along, which leaves
// gaps of 0.1 and 1.3, so a larger size here would make its stacks run into one another.
constexpr Vec3 ContainerSize{2.6f, 2.7f, 12.2f};

// The foot is the middle of the underside. No face is made for the underside itself.
void AddContainer(MeshBuilder& pen, const Vec3& foot, Color color) {
    const Outline corners = Around(Rect::FromCenter(OnMap(foot), OnMap(ContainerSize)));
    const Rect side = atlas::Container.Uv(0);
    const Rect doors = atlas::Container.Uv(1, 0.25f);
    const float top = foot.y + ContainerSize.y;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Opposite walls share a picture: edges 0 and 2 show the doors and edges 1 and 3 the long
        // side. This depends on which edge Around starts with.
        Wall(pen, corners[(i + 1) % corners.size()], corners[i], foot.y, top, color, i % 2 == 0 ? doors : side);
    }
    Face(pen,
         {AtHeight(corners[2], top), AtHeight(corners[3], top), AtHeight(corners[0], top), AtHeight(corners[1], top)},
         color, color, {0.63f, doors.y, 0.36f, doors.height});
}

/// A deck plan with its bow towards +Z.
Outline Hull(float beam, float length) {
    // The outline below is in fractions of these halves. With a beam of 26 and a length of 190,
    // the point (1, -0.9) becomes (13, -85.5).
    const Vec2 half{0.5f * beam, 0.5f * length};
    Outline outline{{0, 1},       {0.65f, 0.84f}, {1, 0.6f},  {1, -0.9f},     {0.75f, -1},
                    {-0.75f, -1}, {-1, -0.9f},    {-1, 0.6f}, {-0.65f, 0.84f}};
    for (Vec2& corner : outline) {
        corner *= half;
    }
    return outline;
}

} // namespace

void Container(FixtureModel& model, int variant) {
    // The variant is used as an index without wrapping, so there has to be an accent for each
    // variant.
    AddContainer(model.facades, math::Zero, palette::Accents[variant].Shaded(1.05f));
    model.AddSolid(math::Zero, ContainerSize);
}

/// Its boom reaches out along +Z, over the ship.
void Crane(FixtureModel& model, int) {
    constexpr float Deck = 30.0f;
    MeshBuilder& pen = model.bulk;
    for (const float x : {-8.0f, 8.0f}) {
        for (const float z : {-8.0f, 9.0f}) {
            Bar(pen, {x, 0.0f, z}, {x, Deck, z}, 1.3f, Coral);
            Crate(pen, {x, 0.0f, z}, {3.4f, 1.4f, 1.7f}, Iron);
            // The legs rise to 30, but their solids stop at 12, below the beams at 13. The space
            // between the legs stays open for driving through.
            model.AddSolid({x, 0.0f, z}, {3.4f, 12.0f, 1.7f});
        }
        Bar(pen, {x, 13.0f, -8.0f}, {x, 13.0f, 9.0f}, 1.1f, Coral);
        Bar(pen, {x, 13.0f, -8.0f}, {x, Deck, 9.0f}, 0.7f, Coral);
        Bar(pen, {x, Deck, 9.0f}, {0.0f, Deck + 17.0f, 6.0f}, 0.8f, Coral);
    }
    for (const float z : {-8.0f, 9.0f}) {
        pen.SetColor(Coral).Box({0.0f, Deck, z}, {17.4f, 1.6f, 1.4f});
    }
    pen.SetColor(Ivory).Box({0.0f, Deck + 1.6f, 12.0f}, {3.6f, 1.8f, 68.0f});
    // This box keeps the ivory set for the boom, so it must come before the next change of colour.
    pen.Box({0.0f, Deck + 4.6f, -13.0f}, {7.0f, 4.4f, 10.0f});
    pen.SetColor(Navy).Box({0.0f, Deck - 0.8f, 24.0f}, {3.0f, 3.0f, 4.0f});
    for (const float z : {-20.0f, 26.0f, 44.0f}) {
        // The stays end at height 32, inside the boom, which spans 30.7 to 32.5. The boom runs
        // from z -22 to 46, so the stays at -20 and 44 need it to keep about that length.
        Bar(pen, {0.0f, Deck + 17.0f, 6.0f}, {0.0f, Deck + 2.0f, z}, 0.35f, Ivory);
    }
    for (const float x : {-1.0f, 1.0f}) {
        Bar(pen, {x, Deck, 29.0f}, {4.0f * x, 20.0f, 29.0f}, 0.15f, Iron);
    }
    pen.SetColor(palette::Amber).Box({0.0f, 19.8f, 29.0f}, {12.0f, 0.6f, 2.4f});
}

/// Its origin is on the waterline.
void Ship(FixtureModel& model, int) {
    constexpr float Deck = 9.0f;
    MeshBuilder& pen = model.bulk;
    const Outline deck = Hull(26.0f, 190.0f);
    // The hull starts below the waterline and widens from 0.93 to the full deck. Neighbouring
    // bands use the same outline where they meet, so the sides have no gaps.
    Sides(pen, Scaled(deck, 0.93f), -1.0f, Scaled(deck, 0.95f), 2.2f, Color::Hex(0xA63A2C));
    Sides(pen, Scaled(deck, 0.95f), 2.2f, deck, Deck - 0.8f, Navy);
    Sides(pen, deck, Deck - 0.8f, deck, Deck, Ivory);
    Lid(pen, deck, Deck, Color::Hex(0x8A5A48));
    const Outline bridge = Around(Rect::FromCenter({0.0f, -70.0f}, {20.0f, 13.0f}));
    // Five floors of 3.2, each a pale wall with a dark strip of 0.9 above it, reach 16 over the
    // deck. They are open on top until the box below closes them.
    for (int floor = 0; floor < 5; ++floor) {
        const float y = Deck + 3.2f * static_cast<float>(floor);
        Sides(pen, bridge, y, bridge, y + 2.3f, Ivory);
        Sides(pen, bridge, y + 2.3f, bridge, y + 3.2f, Navy);
    }
    pen.SetColor(Ivory).Box({0.0f, Deck + 16.5f, -70.0f}, {26.0f, 1.0f, 14.0f});
    Bar(pen, {0.0f, Deck + 17.0f, -68.0f}, {0.0f, Deck + 25.0f, -68.0f}, 0.5f, Ivory);
    Prism(pen, Circle({0.0f, -83.0f}, 3.2f, 8), Deck, Deck + 19.0f, palette::Amber);
    // The seed is fixed, so the ship carries the same load whenever it is built. Adding or
    // removing a draw in the loops changes the load after it.
    Random random(2);
    for (float z = -52.0f; z < 60.0f; z += 13.5f) {
        for (float x = -9.45f; x < 10.0f; x += 2.7f) {
            // The outermost columns, at x -9.45 and 9.45, are drawn from the deck up because their
            // sides show. An inner stack of 3 draws levels 1 and 2, and a stack of 1 draws level
            // 0.
            const int height = random.Range(1, 4);
            // Inside the stack only the top layers show.
            for (int level = std::abs(x) > 9.0f ? 0 : std::max(height - 2, 0); level < height; ++level) {
                AddContainer(model.facades, {x, Deck + ContainerSize.y * static_cast<float>(level), z},
                             random.Pick(palette::Accents));
            }
        }
    }
    // From 6 below the waterline up to the deck. It ends at z 70, while the narrowing bow runs on
    // to 95, and the containers and the bridge have no solid.
    model.AddSolid({0.0f, -6.0f, -10.0f}, {25.0f, Deck + 6.0f, 160.0f});
}

void Yacht(FixtureModel& model, int variant) {
    MeshBuilder& pen = model.bulk;
    const Outline deck = Hull(3.8f, 13.0f);
    Sides(pen, Scaled(deck, 0.8f), -0.3f, deck, 1.2f, Ivory);
    Lid(pen, deck, 1.2f, palette::Timber.Shaded(1.25f));
    Crate(pen, {0.0f, 1.2f, -0.8f}, {2.2f, 0.7f, 4.0f}, Ivory);
    Bar(pen, {0.0f, 1.2f, 1.2f}, {0.0f, 16.0f, 1.2f}, 0.16f, palette::Steel);
    // Both sails reach out towards +X, as if one wind filled them. The yacht adds no solid.
    Sheet(pen, {{0.0f, 2.6f, 1.0f}, {0.0f, 15.6f, 1.0f}, {1.4f, 2.8f, -5.0f}}, Ivory);
    Sheet(pen, {{0.0f, 1.6f, 6.2f}, {0.0f, 14.5f, 1.4f}, {1.3f, 2.2f, 1.4f}}, palette::Accents[variant % 4]);
}

void Lighthouse(FixtureModel& model, int) {
    constexpr int Bands = 5;
    constexpr float Gallery = 24.0f;
    MeshBuilder& pen = model.bulk;
    const auto ring = [](float radius) { return Circle({}, radius, 10); };
    for (int band = 0; band < Bands; ++band) {
        const float from = static_cast<float>(band) / Bands;
        const float to = static_cast<float>(band + 1) / Bands;
        // Radius and height follow the same fraction, so the bands form one straight taper. Band 1
        // goes from radius 3.68 at height 4.8 to 3.36 at height 9.6.
        Sides(pen, ring(math::Lerp(4.0f, 2.4f, from)), Gallery * from, ring(math::Lerp(4.0f, 2.4f, to)), Gallery * to,
              band % 2 == 0 ? Ivory : Coral);
    }
    Sides(pen, ring(2.4f), Gallery - 1.0f, ring(3.6f), Gallery, Ivory);
    Prism(pen, ring(3.6f), Gallery, Gallery + 0.9f, Iron);
    Sides(pen, ring(1.8f), Gallery, ring(1.8f), Gallery + 4.0f, Color::Hex(0xFFE9A8));
    Pyramid(pen, ring(2.4f), Gallery + 4.0f, Gallery + 6.5f, Coral);
    Panel(model.street, {0.0f, 1.2f, 3.85f}, {1.3f, 2.4f}, {}, Navy);
    // One upright box stands in for the taper: narrower than the foot, which is 8 across, and
    // wider than the top, which is 4.8.
    model.AddPost(math::Zero, 6.6f, Gallery);
}

void StorageTank(FixtureModel& model, int) {
    const Outline wall = Circle({}, 11.0f, 16);
    Sides(model.bulk, wall, 0.0f, wall, 9.0f, Ivory);
    Sides(model.bulk, wall, 9.0f, wall, 10.6f, palette::Teal);
    Sides(model.bulk, wall, 10.6f, wall, 12.5f, Ivory);
    Pyramid(model.bulk, wall, 12.5f, 14.5f, palette::Concrete);
    for (std::size_t step = 0; step < 4; ++step) {
        const float y = 3.1f * static_cast<float>(step);
        // The stairs climb a quarter of the way round and end at 12.4, just under the wall's top.
        // The factor of 1.04 pushes them out to radius 11.44, which works because the circle is
        // centred on the origin.
        Bar(model.street, AtHeight(wall[step] * 1.04f, y), AtHeight(wall[step + 1] * 1.04f, y + 3.1f), 0.6f,
            palette::Amber);
    }
    // Four crossed boxes make an eight-sided solid: their ends, 8.5 wide and 10.3 from the middle,
    // nearly meet at the corners. They are pushed directly, as AddSolid takes no yaw, so the
    // position is the box's centre and not its foot.
    for (const float yaw : {0.0f, 45.0f, 90.0f, 135.0f}) {
        model.solids.push_back({math::Up * 6.25f, {20.6f, 12.5f, 8.5f}, yaw});
    }
}

} // namespace tolvane::fixtures
