/*
 * Builds the fixtures that stand about the city, from lamps and signs to gantries and beach huts,
 * by filling the layers of a FixtureModel. The biggest shapes go to the bulk, ordinary frames to
 * the street layer, small parts to the trim, and pictures from the atlas to the signs or facades.
 * What is drawn and what is solid are added separately, and the solid is often a plainer, lower
 * box, so a change of shape usually means changing both. The functions share no state and don't
 * depend on being called in any order.
 */
#include "content/city/art/CityAtlas.h"
#include "content/city/art/FixtureModel.h"
#include "content/city/art/Palette.h"
#include "content/city/art/Shapes.h"

namespace tolvane::fixtures {

using namespace shapes;
using palette::Iron;
using palette::Ivory;
using palette::Steel;

namespace {

constexpr Color Glow = Color::Hex(0xFFF3CF);

/// An eight-sided sign on a plate, cut out of an emblem.
void AddRoundSign(FixtureModel& model, const Vec3& center, float radius, atlas::Emblems emblem) {
    const Rect uv = atlas::Emblem.Uv(static_cast<int>(emblem));
    // The circle has radius 1 so that a corner serves twice: scaled by the radius it gives the
    // position, and scaled by half the emblem's size it gives the texel. The emblem's square
    // corners are left outside the cut.
    const Outline corners = Circle({}, 1.0f, 8);
    std::vector<Vec3> back;
    // The layer may already hold vertices, as in BusShelter, which hangs its poster first, so the
    // triangles have to count from here.
    const auto first = static_cast<std::uint32_t>(model.signs.Vertices().size());
    for (const Vec2& corner : corners) {
        // x is negated for the position but not for the texel, because someone facing the sign
        // looks along -Z and has +X on their left. Otherwise the emblem would read backwards.
        const Vec3 position = center + Vec3(-corner.x, corner.y, 0.0f) * radius;
        model.signs.SetColor(Color::White).AddVertex(position, math::Forward, uv.Center() + corner * uv.Size() * 0.5f);
        // Inserting at the front reverses the order, which makes the plate face away from the
        // emblem.
        back.insert(back.begin(), position);
    }
    // A fan around the first corner: eight corners give six triangles, from 0, 1, 2 to 0, 6, 7.
    for (std::uint32_t i = 2; i < corners.size(); ++i) {
        model.signs.AddTriangle(first, first + i - 1, first + i);
    }
    model.trim.SetColor(Steel).Polygon(back);
}

} // namespace

/// Variant 1 wears the avenues' banners; variant 2 stands on a barrier.
void StreetLamp(FixtureModel& model, int variant) {
    const Color color = variant == 2 ? Steel : Iron;
    Bar(model.street, math::Zero, {0.0f, 7.6f, 0.0f}, 0.16f, color);
    Bar(model.street, {0.0f, 7.55f, 0.0f}, {0.0f, 8.2f, 1.9f}, 0.1f, color);
    Bar(model.farStreet, math::Zero, {0.0f, 7.6f, 0.0f}, 0.16f, color); // its arm is thinner than a pixel from afar
    model.trim.SetColor(color).Box({0.0f, 8.2f, 2.3f}, {0.36f, 0.14f, 1.0f});
    // The head's underside is at 8.13 and this box reaches down to 8.06, so the glow shows from
    // below while its top stays hidden inside the head.
    model.trim.SetColor(Glow).Box({0.0f, 8.1f, 2.35f}, {0.28f, 0.08f, 0.75f});
    if (variant == 2) {
        // Up on the barrier, out of the cars' reach but not of the camera's, which keeps clear only of what is solid.
        model.AddPost(math::Zero, 0.3f, 4.0f);
        return;
    }
    Crate(model.trim, math::Zero, {0.3f, 1.0f, 0.3f}, color);
    model.AddPost(math::Zero, 0.3f, 4.0f);
    if (variant == 1) {
        // The far layer replaces the near one instead of adding to it, so a banner drawn in the
        // street layer alone would vanish with distance.
        for (MeshBuilder* pen : {&model.street, &model.farStreet}) {
            Sheet(*pen, {{0, 4.7f, 0.15f}, {0, 6.8f, 0.15f}, {0, 6.8f, 1.0f}, {0, 4.4f, 1.0f}}, palette::Coral);
            Sheet(*pen, {{0, 4.7f, -0.15f}, {0, 6.8f, -0.15f}, {0, 6.8f, -1.0f}, {0, 4.4f, -1.0f}}, palette::Amber);
        }
    }
}

void Floodlight(FixtureModel& model, int) {
    Bar(model.bulk, math::Zero, {0.0f, 19.0f, 0.0f}, 0.45f, Steel);
    // From here on, coordinates in the bulk are those of the lamp head, which is tilted by 20
    // degrees. The mast has to be drawn before this.
    const auto placed = model.bulk.At({0.0f, 19.5f, 0.3f}, {20.0f, 0.0f, 0.0f});
    model.bulk.SetColor(Iron).Box(math::Zero, {4.4f, 2.4f, 0.4f});
    for (const float x : {-1.4f, 0.0f, 1.4f}) {
        for (const float y : {-0.55f, 0.55f}) {
            // The plate's face is at z 0.2, so the six lamps stand 0.05 in front of it and don't
            // flicker against it.
            Panel(model.bulk, {x, y, 0.25f}, {1.1f, 0.85f}, {}, Glow);
        }
    }
    model.AddPost(math::Zero, 0.5f, 6.0f);
}

/// It shows amber: the drivers here take turns. The arm reaches over the lanes that come towards its face.
void Signal(FixtureModel& model, int) {
    Bar(model.street, math::Zero, {0.0f, 6.6f, 0.0f}, 0.22f, Iron);
    Bar(model.street, {0.0f, 6.3f, 0.0f}, {9.6f, 6.6f, 0.0f}, 0.15f, Iron);
    for (const float x : {4.4f, 9.2f}) {
        model.street.SetColor(palette::Amber.Shaded(0.9f)).Box({x, 6.4f, 0.1f}, {0.55f, 1.4f, 0.35f});
        // The housing ends at z 0.275, the dark plate is at 0.29 and the lights are at 0.31. These
        // steps keep the surfaces from sharing a plane.
        Panel(model.trim, {x, 6.4f, 0.29f}, {0.42f, 1.26f}, {}, Color::Hex(0x1C1E22));
        Panel(model.trim, {x, 6.82f, 0.31f}, {0.26f, 0.26f}, {}, Color::Hex(0x5A1E1A));
        Panel(model.trim, {x, 6.4f, 0.31f}, {0.28f, 0.28f}, {}, Color::Hex(0xFFC72E));
        Panel(model.trim, {x, 5.98f, 0.31f}, {0.26f, 0.26f}, {}, Color::Hex(0x1A4630));
    }
    // The arm and the lights hang over the lanes and are left out of the solids.
    model.AddPost(math::Zero, 0.3f, 4.0f);
}

void StopSign(FixtureModel& model, int) {
    Bar(model.street, math::Zero, {0.0f, 2.9f, 0.0f}, 0.08f, Steel);
    AddRoundSign(model, {0.0f, 2.6f, 0.06f}, 0.55f, atlas::Emblems::Stop);
    model.AddPost(math::Zero, 0.2f, 2.9f);
    // The foot at 2.05 is the sign's centre, 2.6, less its radius, 0.55. Both numbers have to
    // follow the sign if it moves or grows.
    model.AddSolid({0.0f, 2.05f, 0.06f}, {1.1f, 1.1f, 0.12f}); // the sign, which a tall car's camera looks through
}

void Bench(FixtureModel& model, int) {
    Crate(model.trim, {0.0f, 0.42f, 0.0f}, {2.0f, 0.08f, 0.55f}, palette::Timber);
    Crate(model.trim, {0.0f, 0.6f, -0.28f}, {2.0f, 0.35f, 0.06f}, palette::Timber);
    for (const float x : {-0.85f, 0.85f}) {
        // The end piece is a single sheet seen from the side: up behind the backrest, down to the
        // front of the seat and on to the ground. The bench adds no solid.
        Sheet(model.trim, {{x, 0.0f, -0.36f}, {x, 0.9f, -0.32f}, {x, 0.42f, 0.25f}, {x, 0.0f, 0.25f}}, Iron);
    }
}

void BusShelter(FixtureModel& model, int variant) {
    model.street.SetColor(palette::Teal).Box({0.0f, 2.65f, 0.0f}, {4.8f, 0.16f, 1.9f});
    Crate(model.street, {0.0f, 0.0f, -0.75f}, {4.4f, 2.6f, 0.1f}, Iron);
    Panel(model.signs, {0.0f, 1.5f, -0.67f}, {4.0f, 2.0f}, atlas::PosterUv(variant));
    Crate(model.trim, {0.0f, 0.4f, -0.4f}, {3.0f, 0.08f, 0.45f}, palette::Timber);
    for (const float x : {-2.2f, 2.2f}) {
        Bar(model.trim, {x, 0.0f, 0.7f}, {x, 2.6f, 0.7f}, 0.09f, Iron);
    }
    // AddRoundSign writes its face to the signs and its plate to the trim, so both need the same
    // turn or the two would part. Turned by 90 degrees, the sign faces along the street. It comes
    // last because later shapes in these layers would be turned too.
    const auto turned = model.signs.At({2.2f, 0.0f, 0.7f}, {0.0f, 90.0f, 0.0f});
    const auto alsoTurned = model.trim.At({2.2f, 0.0f, 0.7f}, {0.0f, 90.0f, 0.0f});
    // The centre at 3.15 less the radius of 0.42 is 2.73, the top of the roof, so the sign stands
    // right on it.
    AddRoundSign(model, {0.0f, 3.15f, 0.0f}, 0.42f, atlas::Emblems::Bus);
    // This takes in the back wall and nearly the whole bench, from z -0.8 to -0.2. The roof and
    // the front posts aren't solid.
    model.AddSolid({0.0f, 0.0f, -0.5f}, {4.4f, 2.6f, 0.6f});
}

void Billboard(FixtureModel& model, int variant) {
    model.bulk.SetColor(Ivory).Box({0.0f, 8.5f, 0.0f}, {14.6f, 7.6f, 0.5f});
    Panel(model.facades, {0.0f, 8.5f, 0.35f}, {14.0f, 7.0f}, atlas::PosterUv(variant));
    for (const float x : {-4.5f, 4.5f}) {
        // The board's lower edge is at 4.7, so the posts end inside it. They alone are solid,
        // which leaves the way between them open.
        Bar(model.bulk, {x, 0.0f, 0.0f}, {x, 5.0f, 0.0f}, 0.5f, Iron);
        model.AddPost({x, 0.0f, 0.0f}, 0.5f, 5.0f);
    }
}

void Parasol(FixtureModel& model, int variant) {
    const Outline rim = Circle({}, 1.9f, 8);
    // Two colours alternate around the rim, so the number of corners must stay even or two alike
    // would meet where the circle closes.
    for (std::size_t i = 0; i < rim.size(); ++i) {
        Sheet(model.street, {AtHeight(rim[i], 2.3f), AtHeight(rim[(i + 1) % rim.size()], 2.3f), math::Up * 3.0f},
              i % 2 == 0 ? palette::Accents[variant % 5] : Ivory);
    }
    Bar(model.street, math::Zero, math::Up * 2.9f, 0.07f, Ivory);
    Prism(model.trim, Circle({}, 0.6f, 6), 0.7f, 0.76f, Ivory);
    // The table and its pole, which is set deep in the sand.
    model.AddSolid(math::Zero, {1.1f, 0.76f, 1.1f});
    model.AddPost(math::Zero, 0.3f, 2.9f);
}

/// Three stacks in a row.
void TyreStack(FixtureModel& model, int variant) {
    for (const float x : {-2.0f, 0.0f, 2.0f}) {
        const Outline tyre = Circle({x, 0.0f}, 0.95f, 7);
        Sides(model.street, tyre, 0.0f, tyre, 0.55f, Color::Hex(0x2E3034));
        Prism(model.street, tyre, 0.55f, 1.1f, variant % 2 == 0 ? palette::Coral : Ivory);
        Lid(model.trim, Scaled(tyre, 0.55f), 1.12f, Color::Hex(0x1C1E22));
    }
    // The gaps between the stacks are just 0.1 wide, so one box serves for the three.
    model.AddSolid(math::Zero, {6.0f, 1.1f, 1.7f});
}

void Windsock(FixtureModel& model, int) {
    Bar(model.street, math::Zero, math::Up * 7.0f, 0.14f, Ivory);
    model.AddPost(math::Zero, 0.3f, 7.0f);
    for (int band = 0; band < 4; ++band) {
        const auto at = [](int step) {
            return Vec3(0.0f, 6.8f - 0.05f * static_cast<float>(step * step), 0.9f * static_cast<float>(step));
        };
        // A band ends 0.08 narrower than it starts, which is where the next begins: 0.5 to 0.42,
        // then 0.42 to 0.34. The sag grows with the square of the step, from 6.8 at the mast to
        // 6.0 at the tip.
        const float radius = 0.5f - 0.08f * static_cast<float>(band);
        model.street.SetColor(band % 2 == 0 ? Color::Hex(0xF0662B) : Ivory)
            .Cone(at(band), at(band + 1), radius, radius - 0.08f, 6);
    }
}

/// A gantry over a street, or from variant 2 on over an avenue, with the caption of that number.
void Gateway(FixtureModel& model, int variant) {
    const float reach = variant < 2 ? 9.0f : 12.2f;
    for (const float x : {-reach, reach}) {
        Bar(model.street, {x, 0.0f, 0.0f}, {x, 9.4f, 0.0f}, 0.45f, Steel);
        model.AddPost({x, 0.0f, 0.0f}, 0.45f, 9.0f);
    }
    for (const float y : {7.9f, 9.1f}) {
        Bar(model.street, {-reach, y, 0.0f}, {reach, y, 0.0f}, 0.22f, Steel);
    }
    // The variant is used directly as the caption's number, so the order of the captions matters
    // here.
    Panel(model.signs, {0.0f, 8.5f, 0.3f}, {16.0f, 2.2f}, atlas::CaptionUv(static_cast<atlas::Captions>(variant)));
    // After half a turn the same coordinates put the second panel at z -0.3, facing the other way.
    // The back shows the same caption for any variant.
    const auto turned = model.signs.At(math::Zero, {0.0f, 180.0f, 0.0f});
    Panel(model.signs, {0.0f, 8.5f, 0.3f}, {16.0f, 2.2f}, atlas::CaptionUv(atlas::Captions::Tolvane));
}

/// A tall feather of cloth, too light to stop a car.
void Flag(FixtureModel& model, int variant) {
    Bar(model.street, math::Zero, math::Up * 7.0f, 0.08f, Ivory);
    Sheet(model.street,
          {{0.0f, 3.0f, 0.0f}, {0.0f, 7.0f, 0.0f}, {0.9f, 6.7f, 0.1f}, {1.4f, 5.6f, 0.16f}, {1.3f, 3.0f, 0.14f}},
          palette::Accents[variant % 3]);
    // The strip repeats the two corners at height 3.0 from the sheet above, so that no gap opens
    // between them.
    Sheet(model.street, {{0.0f, 2.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, {1.3f, 3.0f, 0.14f}, {1.2f, 1.7f, 0.13f}}, Ivory);
}

/// Twelve metres of trackside wall, with three posters.
void Hoarding(FixtureModel& model, int variant) {
    constexpr Vec3 Size{12.0f, 2.3f, 0.5f};
    Crate(model.bulk, math::Zero, Size, Ivory);
    // Posters 3.8 wide at steps of 3.95 leave gaps of 0.15, and the outer ones end at 5.85, inside
    // the wall's 6.0.
    for (const float x : {-3.95f, 0.0f, 3.95f}) {
        Panel(model.facades, {x, 1.2f, 0.33f}, {3.8f, 1.9f}, atlas::PosterUv(variant));
    }
    model.AddSolid(math::Zero, Size);
}

/// A ring to jump through, which hangs between two masts. The ring itself isn't solid.
void Hoop(FixtureModel& model, int) {
    constexpr Vec3 Center{0.0f, 9.5f, 0.0f};
    const Outline ring = Circle({}, 7.0f, 16);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        Bar(model.bulk, Center + Vec3(ring[i], 0.0f), Center + Vec3(ring[(i + 1) % ring.size()], 0.0f), 0.7f,
            i % 2 == 0 ? palette::Amber : palette::Coral);
    }
    for (const float x : {-1.0f, 1.0f}) {
        Bar(model.bulk, {11.0f * x, 0.0f, 0.0f}, Center + math::Right * (7.0f * x), 0.4f, Iron);
        // The mast leans from x 11 at the ground to 7 at height 9.5, but its solid is upright.
        // Halfway up the box, at height 1, the mast is at 10.58, hence 10.6, and the box stays low
        // because the mast soon leaves it.
        model.AddPost({10.6f * x, 0.0f, 0.0f}, 0.8f, 2.0f);
    }
}

void BeachHut(FixtureModel& model, int variant) {
    const Color color = math::Lerp(palette::Accents[variant % 5], Ivory, 0.25f);
    Crate(model.street, math::Zero, {3.0f, 2.5f, 3.0f}, color);
    // A pass adds one slope of the roof and one gable. The slope overhangs the wall by 0.3 and
    // passes its top at about 2.52, just above the 2.5 of the crate.
    for (const float side : {-1.0f, 1.0f}) {
        const float z = 1.5f * side;
        Sheet(model.street,
              {{1.8f * side, 2.3f, -1.8f}, {0.0f, 3.6f, -1.8f}, {0.0f, 3.6f, 1.8f}, {1.8f * side, 2.3f, 1.8f}}, Ivory);
        Sheet(model.street, {{-1.5f, 2.5f, z}, {0.0f, 3.55f, z}, {1.5f, 2.5f, z}}, color);
    }
    Panel(model.trim, {0.0f, 1.05f, 1.53f}, {1.2f, 2.1f}, {}, Ivory);
    model.AddPost(math::Zero, 3.0f, 2.5f);
}

} // namespace tolvane::fixtures
