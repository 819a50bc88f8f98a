/*
 * Builds the meshes, masses and sizes of the street props that a car can knock over. Art is the
 * way in: it looks a kind up in a cache and, the first time, has Make pick the function that
 * builds it. Each builder sets the trigger's size, models what stays on the ground in the remnant,
 * and adds loose pieces through AddPiece. Remnants are placed from the prop's foot, while a
 * piece's mesh is placed from the piece's own centre, so heights inside a piece run from negative
 * to positive.
 */
#include "content/city/art/PropModels.h"

#include "content/city/art/Palette.h"

#include <array>
#include <map>

namespace tolvane::props {
namespace {

constexpr Color Orange = Color::Hex(0xF26A1B);
constexpr Color Reflective = Color::Hex(0xF4F1E8);
constexpr Color Rubber = Color::Hex(0x24262A);
constexpr Color BinGreen = Color::Hex(0x2F7A4A);
constexpr Color PostRed = Color::Hex(0xC8372D);
constexpr Color Plank = Color::Hex(0xC08A55);
constexpr Color PlankDark = Color::Hex(0x8E6036);

// Adds a piece with an empty mesh for the caller to fill. The reference points into a vector that
// may move its contents when it grows, so finish one piece before adding the next.
PropPiece& AddPiece(PropArt& art, const Vec3& center, const Vec3& size, float mass) {
    PropPiece& piece = art.pieces.emplace_back();
    piece.center = center;
    piece.size = size;
    piece.mass = mass;
    return piece;
}

/// A traffic cone with two reflective bands, on a square rubber foot that stays behind.
PropArt Cone() {
    PropArt art;
    art.size = {0.7f, 0.8f, 0.7f};
    art.remnant.SetColor(Rubber).BevelledBox({0.0f, 0.025f, 0.0f}, {0.44f, 0.05f, 0.44f}, 0.02f);
    // The cone spans 0.05 to 0.75 m and so stands right on top of its foot, which is 0.05 m thick.
    PropPiece& cone = AddPiece(art, {0.0f, 0.4f, 0.0f}, {0.3f, 0.7f, 0.3f}, 2.0f);
    const auto band = [&](float from, float to, Color color) {
        // Reads both radii off one straight taper, from 0.17 at the bottom to 0.035 at the top, so
        // that neighbouring bands meet without a step. At -0.12, for example, both the orange and
        // the white band get about 0.126.
        const float rFrom = math::Lerp(0.17f, 0.035f, (from + 0.35f) / 0.7f);
        const float rTo = math::Lerp(0.17f, 0.035f, (to + 0.35f) / 0.7f);
        cone.mesh.SetColor(color).Cone({0.0f, from, 0.0f}, {0.0f, to, 0.0f}, rFrom, rTo, 16, false);
    };
    band(-0.35f, -0.12f, Orange);
    band(-0.12f, -0.02f, Reflective);
    band(-0.02f, 0.12f, Orange);
    band(0.12f, 0.2f, Reflective);
    band(0.2f, 0.35f, Orange);
    return art;
}

/// A striped drum of the road works, with its black ballast ring left on the ground.
PropArt Barrel() {
    PropArt art;
    art.size = {0.9f, 1.1f, 0.9f};
    art.remnant.SetColor(Rubber).Cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 0.08f, 0.0f}, 0.4f, 16);
    PropPiece& drum = AddPiece(art, {0.0f, 0.55f, 0.0f}, {0.62f, 0.9f, 0.62f}, 6.0f);
    const std::array<Color, 5> stripes{Orange, Reflective, Orange, Reflective, Orange};
    // Five stripes of 0.18 m fill the drum's height of 0.9 m. Each is 8 mm narrower than the one
    // below, which gives the drum its stepped taper.
    for (int i = 0; i < 5; ++i) {
        const float from = -0.45f + 0.18f * static_cast<float>(i);
        drum.mesh.SetColor(stripes[i])
            .Cylinder({0.0f, from, 0.0f}, {0.0f, from + 0.18f, 0.0f}, 0.3f - 0.008f * i, 16, i == 4);
    }
    // The drum's top is at 0.55 + 0.45 = 1.0 m, where the lid begins. From here on the drum
    // reference may no longer be valid.
    PropPiece& lid = AddPiece(art, {0.0f, 1.03f, 0.0f}, {0.44f, 0.06f, 0.44f}, 1.0f);
    lid.mesh.SetColor(Orange.Shaded(0.85f)).Cylinder({0.0f, -0.03f, 0.0f}, {0.0f, 0.03f, 0.0f}, 0.22f, 12);
    return art;
}

/// A slatted wooden crate that comes apart into its boards; its bottom stays.
PropArt Crate() {
    PropArt art;
    constexpr float Side = 0.9f;
    art.size = {1.0f, 1.0f, 1.0f};
    art.remnant.SetColor(PlankDark).Box({0.0f, 0.03f, 0.0f}, {Side, 0.06f, Side});
    constexpr float Board = 0.05f;
    const float h = Side / 2.0f;
    // Three slats with a diagonal brace on the outside.
    const auto side = [&](const Vec3& center, const Vec3& size) {
        // Each side is one piece, so its slats and brace fly off together. The slats are 0.24 m
        // high and 0.3 m apart, which leaves gaps of 0.06 m and adds up to the panel's 0.84 m.
        PropPiece& piece = AddPiece(art, center, size, 3.0f);
        for (int slat = 0; slat < 3; ++slat) {
            const float y = -0.3f + 0.3f * static_cast<float>(slat);
            piece.mesh.SetColor(slat % 2 == 0 ? Plank : Plank.Shaded(0.93f))
                .Box({0.0f, y, 0.0f}, {size.x, 0.24f, size.z});
        }
        // The thinner horizontal extent tells which way the panel faces, and the sign of its
        // centre tells which way is out. The brace moves out by one board's thickness, so that it
        // lies flat on the slats.
        const bool alongX = size.x > size.z;
        const Vec3 outwards = alongX ? Vec3(0.0f, 0.0f, std::copysign(Board, center.z))
                                     : Vec3(std::copysign(Board, center.x), 0.0f, 0.0f);
        // Nothing reads this variable, but it holds the tilted placement while the brace is drawn
        // and so has to stay in scope until then.
        const auto brace = piece.mesh.At(outwards, alongX ? Vec3(0.0f, 0.0f, 45.0f) : Vec3(45.0f, 0.0f, 0.0f));
        // About 1.08 m, a little less than the 1.13 m diagonal of a 0.8 m square, so the tilted
        // brace stays within the panel's height.
        const float span = (Side - 0.1f) * 1.35f;
        piece.mesh.SetColor(PlankDark).Box(Vec3(0.0f), alongX ? Vec3(span, 0.1f, Board) : Vec3(Board, 0.1f, span));
    };
    // The sides stand on the bottom board, from 0.06 to 0.9 m. The first two take the full width;
    // the other two are shorter by two boards and fit between them, so that no corners overlap.
    side({0.0f, h + 0.03f, h - Board / 2.0f}, {Side, Side - 0.06f, Board});
    side({0.0f, h + 0.03f, -h + Board / 2.0f}, {Side, Side - 0.06f, Board});
    side({h - Board / 2.0f, h + 0.03f, 0.0f}, {Board, Side - 0.06f, Side - 2.0f * Board});
    side({-h + Board / 2.0f, h + 0.03f, 0.0f}, {Board, Side - 0.06f, Side - 2.0f * Board});
    PropPiece& top = AddPiece(art, {0.0f, Side + 0.02f, 0.0f}, {Side, Board, Side}, 3.0f);
    top.mesh.SetColor(Plank.Shaded(1.05f)).Box(Vec3(0.0f), {Side, Board, Side});
    return art;
}

/// A red and white rail on two trestles; the trestles' weighted feet stay.
PropArt Barrier() {
    PropArt art;
    constexpr float Length = 2.2f;
    art.size = {Length + 0.2f, 1.1f, 0.7f};
    for (const float x : {-0.9f, 0.9f}) {
        art.remnant.SetColor(Rubber).Box({x, 0.04f, 0.0f}, {0.14f, 0.08f, 0.6f});
        PropPiece& leg = AddPiece(art, {x, 0.5f, 0.0f}, {0.08f, 0.84f, 0.5f}, 3.0f);
        // Two bars tilted in opposite directions cross in the middle and form the trestle. Tilted,
        // they reach from about 0.08 to 0.92 m, which puts them on top of the rubber foot.
        for (const float tilt : {-14.0f, 14.0f}) {
            const auto placed = leg.mesh.At(Vec3(0.0f), {tilt, 0.0f, 0.0f});
            leg.mesh.SetColor(palette::Steel).Box(Vec3(0.0f), {0.05f, 0.86f, 0.05f});
        }
    }
    for (const float y : {0.95f, 0.6f}) {
        PropPiece& rail = AddPiece(art, {0.0f, y, 0.06f}, {Length, 0.2f, 0.04f}, 4.0f);
        // Stripes of 0.275 m each. Their number is even, so a rail starts red and ends white.
        constexpr int Stripes = 8;
        const float step = Length / Stripes;
        for (int i = 0; i < Stripes; ++i) {
            const float x = -Length / 2.0f + step * (static_cast<float>(i) + 0.5f);
            rail.mesh.SetColor(i % 2 == 0 ? PostRed : Reflective).Box({x, 0.0f, 0.0f}, {step, 0.2f, 0.04f});
        }
    }
    return art;
}

/// A green wheelie bin whose lid flies off; its spilled litter stays a while.
PropArt Bin() {
    PropArt art;
    art.size = {0.8f, 1.15f, 0.85f};
    // Scraps of litter on a circle of 0.3 m. Steps of 1.3 radians cover 5.2 of the full 6.28, so
    // the spacing isn't quite regular.
    for (int i = 0; i < 5; ++i) {
        const float angle = static_cast<float>(i) * 1.3f;
        art.remnant.SetColor(i % 2 == 0 ? Reflective.Shaded(0.85f) : Color::Hex(0x6A7D8E))
            .Box({0.3f * std::cos(angle), 0.015f, 0.3f * std::sin(angle)}, {0.16f, 0.03f, 0.12f});
    }
    PropPiece& body = AddPiece(art, {0.0f, 0.5f, 0.0f}, {0.6f, 0.96f, 0.7f}, 8.0f);
    // With four sides the cone becomes a square box that widens towards the top.
    body.mesh.SetColor(BinGreen).Cone({0.0f, -0.48f, 0.0f}, {0.0f, 0.48f, 0.0f}, 0.28f, 0.34f, 4, true);
    body.mesh.SetColor(Rubber);
    for (const float x : {-0.25f, 0.25f}) {
        // The wheels sit at the back, as the prop faces +Z, and each reaches 0.06 m outwards from
        // its side. Their lowest point is 0.5 - 0.4 - 0.09 = 0.01 m above the ground.
        body.mesh.Cylinder({x, -0.4f, -0.36f}, {x + (x < 0.0f ? -0.06f : 0.06f), -0.4f, -0.36f}, 0.09f, 10);
    }
    PropPiece& lid = AddPiece(art, {0.0f, 1.02f, 0.0f}, {0.7f, 0.06f, 0.78f}, 1.5f);
    lid.mesh.SetColor(BinGreen.Shaded(0.8f)).BevelledBox(Vec3(0.0f), {0.68f, 0.06f, 0.76f}, 0.02f);
    return art;
}

/// A red pillar box on a post; the stump of the post stays.
PropArt Mailbox() {
    PropArt art;
    art.size = {0.6f, 1.4f, 0.6f};
    art.remnant.SetColor(palette::Iron).Cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 0.12f, 0.0f}, 0.07f, 8);
    // The post begins at 0.12 m, exactly where the stump ends, so the two look like one until it
    // is hit.
    PropPiece& post = AddPiece(art, {0.0f, 0.55f, 0.0f}, {0.12f, 0.86f, 0.12f}, 3.0f);
    post.mesh.SetColor(palette::Iron).Cylinder({0.0f, -0.43f, 0.0f}, {0.0f, 0.43f, 0.0f}, 0.06f, 8);
    PropPiece& box = AddPiece(art, {0.0f, 1.15f, 0.0f}, {0.46f, 0.4f, 0.36f}, 5.0f);
    box.mesh.SetColor(PostRed).BevelledBox(Vec3(0.0f), {0.46f, 0.36f, 0.36f}, 0.05f);
    // A cylinder lying across the top edge, half sunk into the box. Its radius is half the box's
    // depth, so it rounds off the whole top.
    box.mesh.SetColor(PostRed.Shaded(0.8f)).Cylinder({-0.23f, 0.18f, 0.0f}, {0.23f, 0.18f, 0.0f}, 0.18f, 12);
    // The slot stands 1.5 cm proud of the front face, so that the two don't share a plane.
    box.mesh.SetColor(Rubber).Box({0.0f, 0.06f, 0.185f}, {0.24f, 0.04f, 0.02f});
    return art;
}

// A new kind needs its own case here: a value that matches none of them falls through to the cone
// at the end.
PropArt Make(PropPlace::Kind kind) {
    switch (kind) {
    case PropPlace::Kind::Cone:
        return Cone();
    case PropPlace::Kind::Barrel:
        return Barrel();
    case PropPlace::Kind::Crate:
        return Crate();
    case PropPlace::Kind::Barrier:
        return Barrier();
    case PropPlace::Kind::Bin:
        return Bin();
    case PropPlace::Kind::Mailbox:
        return Mailbox();
    }
    return Cone();
}

} // namespace

// The lookup comes first because Make would otherwise run on every call, even with the art already
// there. A std::map doesn't move its entries when others are added, so the returned reference
// stays good for the rest of the run.
const PropArt& Art(PropPlace::Kind kind) {
    static std::map<PropPlace::Kind, PropArt> arts;
    const auto known = arts.find(kind);
    return known != arts.end() ? known->second : arts.emplace(kind, Make(kind)).first->second;
}

} // namespace tolvane::props
