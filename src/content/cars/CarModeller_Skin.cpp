/*
 * Works the openings, panel borders and surface details of the skins. Designs give these as flat
 * outlines in a view, which ViewOf turns into directions on the car. Cutting, retagging and
 * pressing change _body and _cabin, while lines and patches are added to _overlays, and seams go
 * straight to their own mesh. Probing and draping use the shapes' uncut surfaces, so a detail
 * finds its place even where an opening has already been made.
 */
#include "content/cars/CarModeller.h"

#include "content/modelling/Outline.h"

#include <algorithm>
#include <ranges>

namespace tolvane {
namespace {

using Side = CarDesign::Feature::Side;

// A skin carries the finish as a plain number on each face, which AddSkin casts back.
int Tag(Finish finish) {
    return static_cast<int>(finish);
}

std::vector<Vec2> Closed(std::span<const Vec2> outline) {
    std::vector<Vec2> path(outline.begin(), outline.end());
    // The outline must have at least one point, as front() on an empty vector is undefined.
    path.push_back(path.front());
    return path;
}

std::vector<Vec2> Rectangle(Vec2 from, Vec2 to) {
    return {from, {from.x, to.y}, to, {to.x, from.y}};
}

} // namespace

// Points are (x, y) for front and rear, (x, z) for the top, and (z, y) for flank and cabin. The
// rear keeps the same x direction as the front, so positive x means the same side in both. The
// last value is the least depth towards the viewer, which for front and rear is the axle, so that
// neither reaches the opposite end.
Skin::View CarModeller::ViewOf(Side side) const {
    const float axle = _size.wheelbase / 2.0f;
    switch (side) {
    case Side::Front:
        return {math::Right, math::Up, math::Forward, axle};
    case Side::Rear:
        return {math::Right, math::Up, math::Back, axle};
    case Side::Top:
        return {math::Right, math::Forward, math::Up, _size.groundClearance + 0.33f};
    case Side::Flank:
        return {math::Forward, math::Up, math::Right, _size.width * 0.3f};
    default:
        return {math::Forward, math::Up, math::Right, 0.3f};
    }
}

Skin::Spot CarModeller::OnBody(Side side, Vec2 point) const {
    const Skin::View view = ViewOf(side);
    // A point beside the body, as under its edge, takes its depth from the nearest spot above or below.
    for (const float shift : {0.0f, 0.02f, -0.02f, 0.05f, -0.05f, 0.1f, -0.1f, 0.2f, -0.2f}) {
        // Shifts are tried from small to large, and the hit is moved back by the same amount. If y
        // = 0.30 lies just under an edge at 0.34, the shift of 0.05 hits at 0.35, and the result
        // is at 0.30 with the depth found there.
        if (const auto spot = _bodyShape.Surface().Probe(view, point + Vec2(0.0f, shift))) {
            return {spot->position - view.up * shift, spot->normal};
        }
    }
    // With no hit at all, the point is put on the view's nearest allowed plane, so callers get a
    // usable spot in every case.
    return {view.right * point.x + view.up * point.y + view.towardsViewer * view.minDepth, view.towardsViewer};
}

void CarModeller::DrawLine(Side side, std::span<const Vec2> path, float width, float lift, Finish finish) {
    const Skin& surface = side == Side::Cabin ? _cabinShape.Surface() : _bodyShape.Surface();
    _overlays.AddRibbon(surface.Drape(ViewOf(side), path, lift * 0.8f), width, lift, Tag(finish));
}

void CarModeller::DrawSeam(Side side, std::span<const Vec2> path) {
    // A gap is thinner than a pixel and would flicker, so it is a wider strip that a texture fades out.
    Skin strip;
    // A lift of 0.003 keeps seams below the near model's features, which start at 0.004.
    strip.AddRibbon(_bodyShape.Surface().Drape(ViewOf(side), path, 0.002f), 0.024f, 0.003f, 0);
    MeshBuilder& pen = _geometry.seams;
    pen.BothSides([&] {
        for (const Skin::Face& face : strip.faces) {
            const auto first = static_cast<std::uint32_t>(pen.Vertices().size());
            for (const int corner : face.corners) {
                // Ribbon points alternate between the two edges, so an odd or even index tells the
                // side, and u runs from 0 to 1 across the strip.
                pen.AddVertex(strip.points[corner], face.normals[0], Vec2(corner % 2, 0.0f));
            }
            pen.AddTriangle(first, first + 1, first + 2);
        }
    });
}

std::vector<Vec2> CarModeller::ShapeOf(const Feature& feature) const {
    std::vector<Vec2> shape = feature.points;
    if (feature.kind == Feature::Kind::Line) {
        return shape;
    }
    // An outline that starts and ends on the centre line carries on across it.
    const bool isCentred = feature.side != Side::Flank && shape.front().x == 0.0f && shape.back().x == 0.0f;
    if (isCentred) {
        // The first and last points lie on the centre line and are not repeated: (0,a), (1,b),
        // (1,c), (0,d) gains (-1,c) and (-1,b). A centred outline needs two points or more, since
        // size() - 2 is unsigned and would wrap.
        for (std::size_t i = feature.points.size() - 2; i > 0; --i) {
            shape.emplace_back(-feature.points[i].x, feature.points[i].y);
        }
    }
    return _isNear ? outline::Rounded(shape, feature.rounding, feature.rounding > 0.045f ? 3 : 2) : shape;
}

void CarModeller::ApplyFeature(const Feature& feature, float lift) {
    if (feature.kind == Feature::Kind::Seam) {
        DrawSeam(feature.side, feature.points);
        return;
    }
    const std::vector<Vec2> shape = ShapeOf(feature);
    if (feature.kind == Feature::Kind::Line) {
        DrawLine(feature.side, shape, feature.size, lift, feature.finish);
        return;
    }

    // In the far model a recess is cut only if deeper than 0.1. One of 0.08 becomes a flat patch
    // there but is pressed in when near.
    const bool isRecessed = feature.kind == Feature::Kind::Recess && (_isNear || feature.size > 0.1f);
    if (isRecessed) {
        Recess(feature, shape);
    } else {
        const Skin& surface = feature.side == Side::Cabin ? _cabinShape.Surface() : _bodyShape.Surface();
        _overlays.AddPatch(surface, ViewOf(feature.side), shape, lift, Tag(feature.finish));
    }
    if (!_isNear) {
        return;
    }
    if (feature.frame) {
        DrawLine(feature.side, Closed(shape), 0.016f, lift + 0.002f, *feature.frame);
    }
    for (const Feature::Hatching& hatching : feature.hatching) {
        for (const auto& slat : outline::Hatch(shape, hatching.angle, hatching.spacing)) {
            const Skin::View view = ViewOf(feature.side);
            // Slats in a recess sit about a third of the way down, at -0.035 for a depth of 0.1.
            // On a flat patch they lie 0.002 above it to stay visible.
            const float height = isRecessed ? -feature.size * 0.35f : lift + 0.002f;
            _overlays.AddRibbon(_bodyShape.Surface().Drape(view, slat, isRecessed ? 0.008f : 0.002f), hatching.width,
                                height, Tag(hatching.finish));
        }
    }
}

void CarModeller::Recess(const Feature& feature, std::span<const Vec2> shape) {
    Skin& skin = feature.side == Side::Cabin ? _cabin : _body;
    const Skin::View view = ViewOf(feature.side);
    const std::vector<int> floor = skin.Cut(view, shape);
    skin.SetTag(floor, Tag(feature.finish));
    // A recess without depth is just an area of skin with another finish.
    if (feature.size <= 0.0f) {
        return;
    }
    // A deep recess goes straight in, or its floor would shrink to nothing under a curved skin.
    const auto offset = [&](const Skin::Spot& spot) {
        // A shallow recess follows the normals, so its floor keeps the curve of the skin around
        // it.
        return (feature.size > 0.1f ? view.towardsViewer : spot.normal) * -feature.size;
    };
    skin.Press(floor, offset, Tag(feature.finish == Finish::Paint ? Finish::Paint : Finish::Plastic));
}

float CarModeller::WellX() const {
    // The tyre's inner face less 0.12: a track of 1.6 and a wheel width of 0.24 give 0.68 - 0.12 =
    // 0.56. Floor, engine bay and wheel wells share this value, so they keep clear of the wheels
    // together.
    return (_size.track - _size.wheelWidth) / 2.0f - 0.12f;
}

float CarModeller::BumperZ() const {
    return _size.wheelbase / 2.0f + 0.1f;
}

std::vector<Vec2> CarModeller::ArchOutline(float axleZ, float margin, int segments) const {
    const auto bottomAt = [&](float z) {
        const auto distance = [z](const Vec3& point) { return std::abs(point.z - z); };
        // Takes the height of the nearest edge point, without interpolating.
        return std::ranges::min(_bodyShape.BottomEdge(), {}, distance).y;
    };
    // A squareness of 0 leaves a true arc. At 1 the exponent is 0.45, which pushes the 45 degree
    // point from 0.71 to 0.86 of the radius in both directions and so fills out the corners.
    const float exponent = 1.0f - 0.55f * _design.arches.squareness;
    const auto squared = [exponent](float value) { return std::copysign(std::pow(std::abs(value), exponent), value); };

    const float radius = _bodyShape.ArchRadius() + margin;
    // Only plastic arches keep the margin down to the sill. With other finishes, outlines of
    // different margins end at the same foot, so the lip tapers away.
    const float foot = _bodyShape.ArchRadius() + (_design.arches.finish == Finish::Plastic ? margin : 0.0f);
    std::vector<Vec2> arch{{axleZ + foot, bottomAt(axleZ + foot)}};
    // The result has segments + 3 points whatever the margin, so outlines with equal segments can
    // be lofted point by point.
    for (int step = 0; step <= segments; ++step) {
        const float angle = math::Pi * static_cast<float>(step) / static_cast<float>(segments);
        const Vec2 point =
            Vec2(axleZ, _size.wheelRadius) + radius * Vec2(squared(std::cos(angle)), squared(std::sin(angle)));
        // Points of the arc that would drop below the body's edge are held just above it.
        arch.emplace_back(point.x, std::max(point.y, bottomAt(point.x) + 0.01f));
    }
    arch.emplace_back(axleZ - foot, bottomAt(axleZ - foot));
    return arch;
}

void CarModeller::OpenArch(float axleZ) {
    const CarDesign::Arches& arches = _design.arches;
    const int segments = _isNear ? 16 : 6;
    const float slack = _isNear ? 0.0f : 0.02f;

    // The cut is coarse, and the lip hides it.
    std::vector<Vec2> cut = ArchOutline(axleZ, _isNear ? arches.lip * 0.6f : slack, _isNear ? 10 : segments);
    // Two points at ground level close the outline below the body, so the cut goes right through
    // its lower edge. For a lip of 0.05 the near cut runs 0.03 outside the arch, under a lip that
    // covers 0 to 0.0575.
    cut.insert(cut.end(), {{cut.back().x, 0.0f}, {cut.front().x, 0.0f}});
    _body.Remove(_body.Cut(ViewOf(Side::Flank), cut));

    const auto ring = [&](float offset, float stand) {
        std::vector<Vec3> points;
        for (const Vec2& point : ArchOutline(axleZ, offset + slack, segments)) {
            points.push_back(OnBody(Side::Flank, point).position + math::Right * stand);
        }
        return points;
    };
    const std::vector<Vec3> mouth = ring(0.0f, _isNear ? -0.025f : 0.0f);
    std::vector<Vec3> back = mouth;
    for (Vec3& point : back) {
        // The back wall repeats the mouth at WellX, lowered where needed to stay 0.05 under the
        // deck, or the well would poke through the bodywork.
        point = {WellX(), std::min(point.y, _bodyShape.DeckHeight(WellX(), point.z) - 0.05f), point.z};
    }
    AddPair(Finish::Shadow, BodyPanel::Shell, [&](MeshBuilder& pen) {
        pen.Loft(std::array{back, mouth});
        pen.Polygon(std::vector(back.rbegin(), back.rend()));
    });
    if (_isNear) {
        // The lip starts at the recessed mouth, comes out by the stand, runs across, and ends
        // 0.004 beneath the skin so that its outer edge leaves no gap.
        const std::array lip{mouth, ring(0.0f, arches.stand), ring(arches.lip * 0.7f, arches.stand),
                             ring(arches.lip * 1.15f, -0.004f)};
        AddPair(arches.finish, BodyPanel::Shell, [&](MeshBuilder& pen) { pen.Loft(lip, {.creaseAngle = 50.0f}); });
    }
}

void CarModeller::OpenWindows() {
    const CarDesign::Cabin& cabin = _design.cabin;
    const Skin::View view = ViewOf(Side::Cabin);
    const std::vector<Vec2> windows = _cabinShape.SideWindows();
    _cabin.SetTag(_cabin.Cut(view, windows), Tag(Finish::Glass));

    for (const float z : cabin.posts) {
        // Two slanted lines cut a post out of the window outline. The second runs downwards, so
        // its left is the opposite side, and what remains is a strip 0.09 wide. It leans back by
        // 0.1 over a height of 2.
        std::vector<Vec2> post = outline::KeepLeftOf(windows, {z + 0.045f, 0.0f}, {z + 0.045f - 0.1f, 2.0f});
        post = outline::KeepLeftOf(post, {z - 0.045f - 0.1f, 2.0f}, {z - 0.045f, 0.0f});
        _overlays.AddPatch(_cabinShape.Surface(), view, post, _isNear ? 0.002f : 0.006f,
                           Tag(_isNear ? Finish::Gloss : Finish::Plastic));
    }
    if (_isNear) {
        DrawLine(Side::Cabin, Closed(windows), 0.02f, 0.004f, cabin.frame);
        for (const auto& edge : _cabinShape.WindowEdges()) {
            _overlays.AddRibbon(edge, 0.032f, 0.003f, Tag(Finish::Gloss));
        }
    }
}

void CarModeller::OpenCockpit() {
    const Skin::View view = ViewOf(Side::Top);
    _body.SetTag(_body.Cut(view, _cabinShape.Footprint()), Tag(Finish::Cloth));

    const std::vector<Vec2> cowl = _cabinShape.CowlLine();
    DrawLine(Side::Top, cowl, 0.07f, 0.004f, Finish::Plastic);

    const float belt = _design.wings.Evaluate(0.0f);
    const float frontZ = cowl.back().y - 0.16f;
    // The well ends 0.85 behind the header or 0.2 ahead of the cabin's foot, whichever is further
    // forward.
    const float rearZ = std::max(_design.cabin.header.x - 0.85f, _design.cabin.foot + 0.2f);
    const float halfWidth = std::min(_cabinShape.SideX(belt, frontZ), _cabinShape.SideX(belt, rearZ)) - 0.06f;
    // The rectangle starts beyond the centre line, so its edge does not fall where the mirrored
    // halves meet. The narrower end of the cabin sets its width.
    const std::vector<int> well = _body.Cut(view, Rectangle({-0.1f, frontZ}, {halfWidth, rearZ}));
    // Each point sinks by its own height above the floor, which makes the floor level: with floorY
    // at 0.25, a point at 0.85 moves down 0.6.
    const float floorY = _size.groundClearance + 0.1f;
    _body.Press(
        well, [&](const Skin::Spot& spot) { return math::Down * (spot.position.y - floorY); }, Tag(Finish::Cloth));
}

void CarModeller::CutPanels() {
    const Skin::View throughAll{math::Forward, math::Up, math::Right};
    for (const auto& [end, sign] : {std::pair(&_design.nose, 1.0f), std::pair(&_design.tail, -1.0f)}) {
        const float archZ = _size.wheelbase / 2.0f + _bodyShape.ArchRadius() * 0.6f;
        // The faces returned are ignored on purpose. The cut is there to put triangle edges along
        // the bumper line, so that PanelAt can sort whole faces by their centres.
        _body.Cut(throughAll, Rectangle({sign * archZ, 0.0f}, {sign * _size.length, end->bumperTop}));
    }

    const Vec3 hood = _design.hood;
    if (hood == Vec3(0.0f)) {
        return;
    }
    const std::vector<Vec2> cowl = _cabinShape.CowlLine();
    // The front edge of the hood falls back towards its corners with the nose. For a sweep of 0.2,
    // a half-width of 0.7 and a car 1.8 wide, that is about 0.157.
    const float trail = _design.nose.sweep * math::Square(hood.y / (_size.width / 2.0f)) * 1.3f;
    const std::vector<Vec2> seam{{0.0f, hood.x},
                                 {hood.y * 0.5f, hood.x - trail * 0.25f},
                                 {hood.y - 0.03f, hood.x - trail * 0.9f},
                                 {hood.y + 0.01f, hood.x - trail - 0.06f},
                                 {glm::mix(hood.y, hood.z, 0.65f), glm::mix(hood.x - trail, cowl.back().y, 0.5f)},
                                 {hood.z, cowl.back().y + 0.03f}};
    DrawSeam(Side::Top, seam);

    _hoodOutline = seam;
    // The outline used for cutting and for PanelAt reaches past the centre line, so that faces
    // along the middle are safely inside. The visible seam stops at x = 0.
    _hoodOutline.front().x = -0.05f;
    _hoodOutline.insert(_hoodOutline.end(), {{cowl[2].x, cowl[2].y + 0.05f}, {-0.05f, cowl[0].y + 0.05f}});
    _body.Cut(ViewOf(Side::Top), _hoodOutline);
}

void CarModeller::DrawDoors() {
    const std::vector<float>& edges = _design.doorEdges;
    const float sill = _size.groundClearance + 0.11f;
    const auto top = [&](float z) { return _bodyShape.DeckHeight(_bodyShape.DeckHalfWidth(), z) - 0.004f; };
    // Keeps the foot of a door edge ahead of the rear arch. With a wheelbase of 2.6 and an arch
    // radius of 0.36 the limit is -0.84, so an edge at -1.0 has its foot moved there.
    const auto footZ = [&](float z) { return std::max(z, _bodyShape.ArchRadius() + 0.1f - _size.wheelbase / 2.0f); };

    for (std::size_t i = 0; i < edges.size(); ++i) {
        const float z = edges[i];
        // Edges run from front to rear. The first is the leading edge of the front door and gets
        // no handle, so n edges make n - 1 doors on each side.
        if (i == 0) {
            const std::array<Vec2, 4> seam{
                {{z - 0.05f, top(z)}, {z, top(z) - 0.15f}, {z, sill + 0.06f}, {z - 0.05f, sill}}};
            DrawSeam(Side::Flank, seam);
            continue;
        }
        const float foot = footZ(z + (i + 1 == edges.size() ? 0.1f : 0.0f));
        // The seam goes down the rear of the door and then forward along the sill to the foot of
        // the edge before it, which closes the outline.
        const std::array<Vec2, 5> seam{{{z, top(z)},
                                        {z, top(z) - 0.17f},
                                        {foot, sill + 0.12f},
                                        {foot + 0.08f, sill},
                                        {edges[i - 1] + (i == 1 ? -0.05f : 0.08f), sill}}};
        DrawSeam(Side::Flank, seam);

        const Vec3 handle = OnBody(Side::Flank, {z + 0.17f, top(z) - _design.flank.drop - 0.045f}).position;
        AddPair(_design.cabin.frame, BodyPanel::Shell,
                [&](MeshBuilder& pen) { pen.BevelledBox(handle, {0.03f, 0.022f, 0.15f}, 0.008f); });
    }
}

} // namespace tolvane
