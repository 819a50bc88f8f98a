/*
 * Builds the driveable ramps and mounds of the city and paints the ground markings of its play
 * areas. ModelPlaygrounds drives it all: it walks the plan's ramps, mounds and blocks, then paints
 * the runway, drift yard, stunt park and harbour, largely at coordinates written into the code.
 * Shapes are worked out in a local frame, turned into world positions by a Pose, and handed to the
 * shared CityGeometry as visible faces, solid faces, ground or markings. A ramp's visible and
 * solid faces come from one profile, so what is seen and what is driven on agree.
 */
#include "content/city/CityPlan.h"
#include "content/city/art/CityAtlas.h"
#include "content/city/art/CityGeometry.h"
#include "content/city/art/CityModels.h"
#include "content/city/art/Lettering.h"
#include "content/city/art/Palette.h"
#include "content/city/art/Shapes.h"
#include "engine/math/Random.h"

#include <algorithm>

namespace tolvane {
namespace {

using palette::WhiteLine;
using palette::YellowLine;

/// (distance, height) along a ramp. It starts level and steepens evenly, so that no bumper digs in.
std::vector<Vec2> ProfileOf(const Ramp& ramp) {
    // Eight steps give nine points for the climb. The exponent 1.6 makes the slope zero at the
    // foot: halfway along, the height is 0.5^1.6, about a third of the full height.
    constexpr int Steps = 8;
    std::vector<Vec2> profile;
    for (int i = 0; i <= Steps; ++i) {
        const float t = static_cast<float>(i) / Steps;
        profile.emplace_back(ramp.length * t, ramp.height * std::pow(t, 1.6f));
    }
    // A ramp with a deck gets nine more points. The first lies at the deck's far end at full
    // height, so the segment joining the two runs is the flat deck itself; the rest ease down to
    // the ground over 1.6 times the length of the climb. Without a deck the loop doesn't run, and
    // the profile ends in the air at the lip.
    for (int i = 0; ramp.deck > 0.0f && i <= Steps; ++i) {
        const float t = static_cast<float>(i) / Steps;
        profile.emplace_back(ramp.length + ramp.deck + 1.6f * ramp.length * t, math::SmoothStep(ramp.height, 0.0f, t));
    }
    return profile;
}

// Sweeps the profile across the ramp's width. In the local frame z is the distance from the foot
// and y the height, so the ramp climbs in the direction of its yaw.
void ModelRamp(const Ramp& ramp, CityGeometry& geometry) {
    constexpr float Border = 0.9f;
    const Pose pose = Pose::Facing(ramp.foot, ramp.yaw);
    const auto at = [&](float x, const Vec2& point) { return pose.TransformPoint({x, point.y, point.x}); };
    const auto under = [](const Vec2& point) { return Vec2(point.x, 0.0f); };
    const float half = 0.5f * ramp.width;
    MeshBuilder& plain = geometry.Pen(CityLayer::Bulk, ramp.foot);
    MeshBuilder& striped = geometry.Pen(CityLayer::Facades, ramp.foot);
    // Walls are drawn and made solid from the same four corners, which run ground, top, top,
    // ground.
    const auto addWall = [&](const std::array<Vec3, 4>& face) {
        shapes::Face(plain, face, palette::Coral.Shaded(0.75f), palette::Coral);
        geometry.AddSolidFace(face);
    };
    const std::vector<Vec2> profile = ProfileOf(ramp);
    for (std::size_t i = 1; i < profile.size(); ++i) {
        const Vec2& near = profile[i - 1];
        const Vec2& far = profile[i];
        const auto band = [&](float left, float right) {
            return std::array{at(left, near), at(left, far), at(right, far), at(right, near)};
        };
        // Every other step is a little darker, which makes the curve of the ramp readable.
        const Color deck = palette::Teal.Shaded(i % 2 == 0 ? 1.0f : 0.92f);
        // Half the width of the chevron strip. The teal bands fill the space between it and the
        // ivory borders, so a ramp has to be wider than about 2.3 m (0.78 of its half width must
        // exceed the border of 0.9 m), or those bands would turn inside out.
        const float middle = 0.22f * half;
        shapes::Face(plain, band(-half, Border - half), palette::Ivory, palette::Ivory);
        shapes::Face(plain, band(Border - half, -middle), deck, deck);
        shapes::Face(plain, band(middle, half - Border), deck, deck);
        shapes::Face(plain, band(half - Border, half), palette::Ivory, palette::Ivory);
        // The corners go round the same way as in band but start at the right, which turns the
        // texture by a quarter. The repeat count is rounded up to a whole number: a step 4 m long
        // gives 4 / 3.2 = 1.25, hence 2.
        shapes::Face(striped, {at(middle, near), at(-middle, near), at(-middle, far), at(middle, far)}, Color::White,
                     Color::White, atlas::Chevrons.Uv(0, std::ceil((far.x - near.x) / 3.2f)));
        // One solid face spans the full width, in place of the five painted strips.
        geometry.AddSolidFace(band(-half, half));
        // The two side walls list near and far in opposite order, so that both face outwards. At
        // the foot the height is zero, and the first wall narrows to a triangle.
        addWall({at(half, under(near)), at(half, near), at(half, far), at(half, under(far))});
        addWall({at(-half, under(far)), at(-half, far), at(-half, near), at(-half, under(near))});
    }
    const Vec2& lip = profile.back();
    // The profile of a ramp without a deck ends at full height and needs a back wall; one with a
    // deck has already come down to the ground.
    if (lip.y > 0.0f) {
        addWall({at(half, under(lip)), at(half, lip), at(-half, lip), at(-half, under(lip))});
    }
}

// Builds a round hill from six rings of fourteen faces. Its height follows a smooth step from the
// centre to the rim, so it is level at both and has no crease at the top.
void ModelMound(const Mound& mound, CityGeometry& geometry) {
    constexpr int Rings = 6;
    constexpr int Around = 14;
    const auto corner = [&](int ring, int step) {
        const float t = static_cast<float>(ring) / Rings;
        // The modulo makes the last step reuse the angle of the first, so the ring closes on
        // exactly the same corners.
        const float angle = math::TwoPi * static_cast<float>(step % Around) / Around;
        const Vec3 out{std::sin(angle), 0.0f, std::cos(angle)};
        const float rise = math::SmoothStep(1.0f, 0.0f, t);
        // The steepness of the smooth step, 6t(1 - t), scaled to metres. At ring 3, t is 0.5, and
        // a mound 3 m high with a radius of 12 m gets 1.5 * 3 / 12 = 0.375. The normal leans
        // outwards by this much, so light runs smoothly over the flat faces.
        const float slope = 6.0f * t * (1.0f - t) * mound.height / mound.radius;
        // The rim dips 2 cm below the mound's base, so that its edge is hidden in the ground
        // around it.
        const Vec3 position =
            mound.center + out * (mound.radius * t) + math::Up * (ring == Rings ? -0.02f : mound.height * rise);
        return CityGeometry::GroundCorner{position,
                                          CityGeometry::GroundColor(mound.cover, position).Shaded(1.0f + 0.12f * rise),
                                          glm::normalize(math::Up + out * slope)};
    };
    for (int ring = 0; ring < Rings; ++ring) {
        for (int step = 0; step < Around; ++step) {
            const std::array face{corner(ring, step), corner(ring + 1, step), corner(ring + 1, step + 1),
                                  corner(ring, step + 1)};
            // All corners of ring 0 fall on the centre, so the first and last corner of an
            // innermost face coincide. Dropping the last leaves a proper triangle.
            geometry.AddGround(mound.cover, std::span(face).first(ring == 0 ? 3 : 4));
        }
    }
}

// Paint

/// Angles are yaws from the centre.
void PaintArc(CityGeometry& geometry, const Vec3& center, float radius, float width, float from, float to,
              Color color) {
    // Wide arcs get finer steps, because the gap between a chord and its circle grows with the
    // radius. At 38 m, steps of 4 degrees stray about 2 cm. An arc whose end isn't beyond its
    // start has no steps and paints nothing.
    const int steps = math::CeilToInt((to - from) / (radius > 30.0f ? 4.0f : 9.0f));
    // The reach is a share of the width, so the radius is that of the stripe's middle line and
    // plus or minus 0.5 gives its edges.
    const auto at = [&](int step, float reach) {
        const float angle = math::Lerp(from, to, static_cast<float>(step) / static_cast<float>(steps)) * math::DegToRad;
        return center + Vec3(std::sin(angle), 0.0f, std::cos(angle)) * (radius + reach * width);
    };
    for (int step = 0; step < steps; ++step) {
        geometry.AddMarking(color,
                            std::array{at(step, 0.5f), at(step + 1, 0.5f), at(step + 1, -0.5f), at(step, -0.5f)});
    }
}

/// To be read by someone who drives along the pose.
void PaintText(CityGeometry& geometry, const Pose& pose, std::string_view text, const Vec2& size, Color color) {
    const float width = 0.13f * size.y;
    for (const lettering::Stroke& stroke : lettering::Layout(text, Rect::FromCenter({}, size))) {
        // Each stroke runs on by a quarter of its width at both ends, which fills the notch where
        // two strokes meet at a corner.
        const Vec2 overshoot = math::Normalized(stroke.to - stroke.from) * (0.25f * width);
        geometry.AddLine(color, pose.TransformPoint(AtHeight(stroke.from - overshoot, 0.0f)),
                         pose.TransformPoint(AtHeight(stroke.to + overshoot, 0.0f)), width);
    }
}

// Paints the lines between parking bays, one more than there are bays. The bays stretch to fill
// the row: 10 m gives 3 bays of 3.33 m and 4 lines. The ends must be at least 3 m apart, as the
// spacing is divided by the number of bays.
void PaintBays(CityGeometry& geometry, const Vec3& from, const Vec3& to, const Vec3& depth) {
    const int bays = static_cast<int>(glm::distance(from, to) / 3.0f);
    for (int i = 0; i <= bays; ++i) {
        const Vec3 start = math::Lerp(from, to, static_cast<float>(i) / static_cast<float>(bays));
        geometry.AddLine(WhiteLine, start, start + depth, 0.14f);
    }
}

// Paints each half of the runway from its own end. The pose stands in the middle of that end and
// looks inwards, so z in every line is the distance from the threshold and both halves mirror each
// other.
void PaintRunway(CityGeometry& geometry) {
    const Rect& runway = city::Runway;
    for (const Side end : {Side::South, Side::North}) {
        const Pose pose = Pose::Facing(AtHeight(SidePoint(runway, end), 0.0f), YawOf(end) + 180.0f);
        const auto line = [&](float x, float from, float to, float width) {
            geometry.AddLine(WhiteLine, pose.TransformPoint({x, 0.0f, from}), pose.TransformPoint({x, 0.0f, to}),
                             width);
        };
        for (const float side : {-1.0f, 1.0f}) {
            for (const float x : {3.0f, 6.5f, 10.0f, 13.5f, 17.0f}) {
                line(side * x, 4.0f, 30.0f, 1.7f);
            }
            line(side * 10.0f, 150.0f, 185.0f, 5.0f);
            // The edge lines and lamps go on until they reach the middle; the last piece may run
            // past it and overlap the other half's.
            for (float along = 0.0f; along < 0.5f * runway.height; along += 40.0f) {
                line(side * 20.8f, along, along + 40.0f, 0.6f);
                const Vec3 lamp = pose.TransformPoint({side * 23.0f, 0.0f, along + 20.0f});
                // Lamps beyond runway.x stand along the whole length; on the other side they stand
                // only more than 240 m from z = 0.
                if (lamp.x > runway.x || std::abs(lamp.z) > 240.0f) { // not on the apron
                    shapes::Crate(geometry.Pen(CityLayer::Street, lamp), lamp, {0.3f, 0.4f, 0.3f}, palette::Amber);
                }
            }
        }
        // Runway numbers are headings in tens of degrees: who starts at the south end drives
        // north, 360 degrees. The digits cover 39 to 53 m, clear of the threshold bars that end at
        // 30 m.
        PaintText(geometry, pose * Pose{{0.0f, 0.0f, 46.0f}}, end == Side::South ? "36" : "18", {18.0f, 14.0f},
                  WhiteLine);
        // Dashes of 18 m with gaps as long. The first starts at 61 m, beyond the digits.
        for (float along = 70.0f; along < 0.5f * runway.height; along += 36.0f) {
            line(0.0f, along - 9.0f, along + 9.0f, 0.8f);
        }
    }
    for (float z = -220.0f; z < 220.0f; z += 55.0f) {
        geometry.AddLine(YellowLine, {476.0f, 0.0f, z}, {476.0f, 0.0f, z + 55.0f}, 0.3f);
    }
}

// Paints two drift circles and the skid marks around them. The fixed seed gives the same marks on
// each run, and each draw shifts those after it, so a change in their order changes the later
// marks too.
void PaintDriftYard(CityGeometry& geometry) {
    Random random(8);
    const Color rubber = palette::Of(Cover::Asphalt).Shaded(0.68f);
    for (const Vec3& center : {Vec3(-495.0f, 0.0f, -200.0f), Vec3(-495.0f, 0.0f, -90.0f)}) {
        // Twenty arcs of 18 degrees make a full turn. Their number has to be even, or two of the
        // same colour would meet where the circle closes.
        for (int i = 0; i < 20; ++i) {
            const float from = 18.0f * static_cast<float>(i);
            PaintArc(geometry, center, 9.0f, 1.4f, from, from + 18.0f, i % 2 == 0 ? palette::Coral : WhiteLine);
        }
        PaintArc(geometry, center, 38.0f, 0.5f, 0.0f, 360.0f, YellowLine);
        // Each skid is a pair of arcs 1.5 m apart, like the tracks of two tyres, the outer one
        // shifted by 4 degrees. A pivot at most 4 m off centre and a radius of at most 31.5 m keep
        // the marks inside the yellow ring at 38 m.
        for (int i = 0; i < 7; ++i) {
            const Vec3 pivot = center + AtHeight(random.InsideUnitCircle() * 4.0f, 0.0f);
            const float radius = random.Range(16.0f, 30.0f);
            const float from = random.Range(0.0f, 360.0f);
            const float to = from + random.Range(70.0f, 170.0f);
            PaintArc(geometry, pivot, radius, 0.26f, from, to, rubber);
            PaintArc(geometry, pivot, radius + 1.5f, 0.26f, from + 4.0f, to + 4.0f, rubber);
        }
    }
    PaintText(geometry, Pose::Facing({-530.0f, 0.0f, -145.0f}, 270.0f), "DRIFT", {44.0f, 12.0f}, YellowLine);
    PaintBays(geometry, {-589.0f, 0.0f, -36.0f}, {-589.0f, 0.0f, 36.0f}, math::Right * 5.5f);
}

/// Chevrons that lead up to a ramp's foot.
void PaintRunUp(const Ramp& ramp, CityGeometry& geometry) {
    const Pose pose = Pose::Facing(ramp.foot, ramp.yaw);
    const float reach = 0.3f * ramp.width;
    // The ramp climbs towards positive z, so these lie in front of its foot. Each arm runs at 45
    // degrees and crosses the middle by 0.3 m, which closes the tip. A ramp 8 m wide has arms that
    // start 2.4 m out.
    for (const float z : {-3.0f, -7.5f, -12.0f}) {
        for (const float side : {-1.0f, 1.0f}) {
            geometry.AddLine(YellowLine, pose.TransformPoint({side * reach, 0.0f, z - reach}),
                             pose.TransformPoint({-0.3f * side, 0.0f, z + 0.3f}), 0.85f);
        }
    }
}

void PaintStuntPark(CityGeometry& geometry) {
    const Color blue = Color::Hex(0x5F9BA3);
    // Landing targets of three rings. The widths leave bare ground between them: the rings cover
    // 1.8 to 4.2 m, 5.5 to 7.5 m and 9 to 11 m.
    for (const Vec3& target : {Vec3(-565.0f, 0.0f, 160.0f), Vec3(-495.0f, 0.0f, 108.0f), Vec3(-465.0f, 0.0f, 95.0f)}) {
        PaintArc(geometry, target, 3.0f, 2.4f, 0.0f, 360.0f, palette::Coral);
        PaintArc(geometry, target, 6.5f, 2.0f, 0.0f, 360.0f, WhiteLine);
        PaintArc(geometry, target, 10.0f, 2.0f, 0.0f, 360.0f, blue);
    }
    PaintText(geometry, Pose::Facing({-440.0f, 0.0f, 180.0f}, 270.0f), "JUMP", {30.0f, 10.0f}, palette::Coral);
    for (float x = -580.0f; x < -410.0f; x += 10.0f) {
        geometry.AddLine(blue, {x, 0.0f, 44.0f}, {x + 5.0f, 0.0f, 44.0f}, 5.0f);
    }
}

void PaintHarbour(CityGeometry& geometry) {
    // Ten steps of 42 m. Lines that are as long as a step join up, while the white one of 14 m
    // leaves gaps of 28 m.
    for (float x = -50.0f; x < 370.0f; x += 42.0f) {
        const auto line = [&](Color color, float z, float length, float width) {
            geometry.AddLine(color, {x, 0.0f, z}, {x + length, 0.0f, z}, width);
        };
        line(YellowLine, -482.0f, 42.0f, 0.3f);
        line(YellowLine, -515.0f, 42.0f, 0.3f);
        line(WhiteLine, -498.5f, 14.0f, 0.35f);
        line(palette::Iron, -519.0f, 42.0f, 0.5f); // the cranes' rails
        line(palette::Iron, -536.0f, 42.0f, 0.5f);
    }
    PaintText(geometry, Pose::Facing({0.0f, 0.0f, -470.0f}, 180.0f), "QUAY 1", {22.0f, 7.0f}, WhiteLine);
    PaintText(geometry, Pose::Facing({180.0f, 0.0f, -452.0f}, 180.0f), "QUAY 3", {22.0f, 7.0f}, WhiteLine);
}

// Paints the lots of car parks and plazas; blocks of other districts are left bare. The marks lie
// at kerb height, since the lots are raised above the road.
void PaintBlock(const Block& block, CityGeometry& geometry) {
    const Rect lots = block.Lots();
    const auto at = [&](Side side, float along, float inset) {
        return AtHeight(SidePoint(lots, side, along, inset), city::KerbHeight);
    };
    if (block.district == District::CarPark) {
        PaintBays(geometry, at(Side::South, -30.0f, 0.5f), at(Side::South, 30.0f, 0.5f), math::Forward * 5.5f);
        PaintBays(geometry, at(Side::South, -30.0f, 30.0f), at(Side::South, 0.0f, 30.0f), math::Forward * 5.5f);
    } else if (block.district == District::Plaza) {
        const Vec3 center = AtHeight(lots.Center(), city::KerbHeight);
        const Color brick = Color::Hex(0xB4785C);
        PaintArc(geometry, center, 9.0f, 3.0f, 0.0f, 360.0f, brick);
        PaintArc(geometry, center, 19.0f, 1.2f, 0.0f, 360.0f, brick);
        // Sixteen pointed rays that alternate in colour. They reach from 10.6 to 18.2 m and so fit
        // between the brick rings, which end at 10.5 m and begin again at 18.4 m.
        for (int ray = 0; ray < 16; ++ray) {
            const Pose pose = Pose::Facing(center, 22.5f * static_cast<float>(ray));
            geometry.AddMarking(ray % 2 == 0 ? Color::Hex(0x7C8A8C) : palette::Ivory.Shaded(0.92f),
                                std::array{pose.TransformPoint({-1.8f, 0, 10.6f}), pose.TransformPoint({0, 0, 18.2f}),
                                           pose.TransformPoint({1.8f, 0, 10.6f})});
        }
    }
}

} // namespace

// Ramps, mounds and blocks follow the plan, but most of the later markings have fixed places and
// must be moved by hand when the layout changes.
void ModelPlaygrounds(const CityPlan& plan, CityGeometry& geometry) {
    for (const Ramp& ramp : plan.ramps) {
        ModelRamp(ramp, geometry);
        PaintRunUp(ramp, geometry);
    }
    for (const Mound& mound : plan.mounds) {
        ModelMound(mound, geometry);
    }
    for (const Block& block : plan.blocks) {
        PaintBlock(block, geometry);
    }
    PaintRunway(geometry);
    PaintDriftYard(geometry);
    PaintStuntPark(geometry);
    PaintHarbour(geometry);
    PaintBays(geometry, {-375.0f, 0.0f, -489.5f}, {-78.0f, 0.0f, -489.5f}, math::Forward * 5.5f);
    for (float x = -280.0f; x < -80.0f; x += 9.0f) {
        geometry.AddLine(YellowLine, {x, 0.0f, -470.0f}, {x + 3.5f, 0.0f, -470.0f}, 0.2f);
    }
}

} // namespace tolvane
