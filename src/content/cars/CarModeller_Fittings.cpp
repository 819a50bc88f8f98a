/*
 * Adds the solid parts that are not worked into the skin, from mirrors and wing to seats and
 * wheels. Parts are mostly modelled on the right, at positive x, and mirrored through AddPair,
 * while those that span the centre line go through Add. Places are taken from the uncut body and
 * cabin shapes, so openings made earlier do not disturb them. Seat, steering wheel, plate and
 * exhaust positions are also recorded in the geometry. AddInnards depends on the hood outline, so
 * CutPanels has to run before it.
 */
#include "content/cars/CarModeller.h"

#include "content/cars/WheelModels.h"
#include "content/modelling/Outline.h"

#include <algorithm>

namespace tolvane {
namespace {

using Side = CarDesign::Feature::Side;

/// An aerofoil at `center`, in the plane x = center.x, with its trailing edge raised.
std::vector<Vec3> Aerofoil(Vec3 center, float chord, bool isNear) {
    // Points are in chord lengths, with the leading edge at +0.5. For a chord of 0.3 the trailing
    // edge lies 0.15 behind the center and 0.045 above it.
    static const std::vector<Vec2> fine{{0.5f, -0.03f},  {0.45f, 0.02f},   {0.05f, 0.03f},  {-0.5f, 0.15f},
                                        {-0.5f, 0.125f}, {-0.05f, -0.06f}, {0.35f, -0.085f}};
    static const std::vector<Vec2> coarse{{0.5f, 0.0f}, {-0.5f, 0.15f}, {0.0f, -0.08f}};
    std::vector<Vec3> section;
    for (const Vec2& point : isNear ? fine : coarse) {
        section.push_back(center + Vec3(0.0f, point.y, point.x) * chord);
    }
    return section;
}

/// A plate at `x`, cut to an outline in (z, y).
void Fin(MeshBuilder& pen, float x, float thickness, std::span<const Vec2> outline) {
    // The quarter turn lays the outline's first axis along z, so the extrusion runs across the car
    // and is centred on x.
    const auto placed = pen.At({x, 0.0f, 0.0f}, {0.0f, -90.0f, 0.0f});
    pen.Extrude(outline, -thickness / 2.0f, thickness / 2.0f);
}

} // namespace

void CarModeller::AddFloor() {
    std::array<std::vector<Vec3>, 2> floor;
    for (const Vec3& edge : _bodyShape.BottomEdge()) {
        // Folding z onto one axle tests both wheels at once: with a wheelbase of 2.6 and a radius
        // of 0.35, z = -1.5 is 0.2 from the rear axle and counts. There the floor stops at WellX,
        // or it would run across the wheel opening.
        const bool atWheel = std::abs(std::abs(edge.z) - _size.wheelbase / 2.0f) < _bodyShape.ArchRadius();
        floor[0].emplace_back(0.0f, edge.y, edge.z);
        floor[1].emplace_back(atWheel ? WellX() : edge.x, edge.y, edge.z);
    }
    AddPair(Finish::Shadow, BodyPanel::Shell, [&](MeshBuilder& pen) { pen.Loft(floor, {.creaseAngle = 180.0f}); });
}

void CarModeller::AddInnards() {
    // What a lost bumper or hood leaves in view.
    for (const auto& [end, tipZ] : {std::pair(&_design.nose, _size.NoseZ()), std::pair(&_design.tail, _size.TailZ())}) {
        const float sign = math::Sign(tipZ);
        const float from = _size.wheelbase / 2.0f;
        // The block runs from the axle to a little inside the tip. With a wheelbase of 2.6, a tip
        // at 2.2 and a sweep of 0.2, it spans 1.3 to 1.9. The sign mirrors that for the tail.
        const float to = std::abs(tipZ) - end->sweep * 0.5f - 0.2f;
        const float y = (end->bottom + end->bumperTop) / 2.0f;
        Add(Finish::Shadow, BodyPanel::Shell, [&](MeshBuilder& pen) {
            pen.Box({0.0f, y + 0.01f, sign * (from + to) / 2.0f},
                    {WellX() * 2.0f - 0.01f, end->bumperTop - end->bottom, to - from});
        });
        Add(Finish::Plastic, BodyPanel::Shell,
            [&](MeshBuilder& pen) { pen.Box({0.0f, y, sign * to}, {WellX() * 2.0f, 0.08f, 0.06f}); });
    }
    // The outline is empty when the design has no hood, and then there is no bay to show.
    if (_hoodOutline.empty()) {
        return;
    }
    std::array<std::vector<Vec3>, 2> bay;
    for (const Vec2& point : _hoodOutline) {
        // The outline reaches slightly past the centre line, so x is clamped to 0 for the mirrored
        // halves to meet there.
        const float x = std::max(point.x, 0.0f);
        bay[0].emplace_back(x, _bodyShape.DeckHeight(x, point.y) - 0.05f, point.y);
        // The bottom hangs 0.14 below the rim point just added, so the two lines must stay in this
        // order. Limiting it to WellX keeps the bay clear of the wheels.
        bay[1].emplace_back(std::min(x, WellX()), bay[0].back().y - 0.14f, point.y);
    }
    AddPair(Finish::Shadow, BodyPanel::Shell, [&](MeshBuilder& pen) {
        pen.Loft(bay);
        pen.Polygon(bay[1]);
    });
    const float z = _size.wheelbase / 2.0f;
    // The deck is measured at the front end of the 0.5 long block, whose top ends up 0.08 below
    // it. The mirrored pair leaves a gap of 0.09 in the middle.
    const Vec3 engine(0.13f, _bodyShape.DeckHeight(0.0f, z + 0.25f) - 0.14f, z);
    AddPair(Finish::Steel, BodyPanel::Shell, [&](MeshBuilder& pen) { pen.Box(engine, {0.17f, 0.12f, 0.5f}); });
}

void CarModeller::AddInterior() {
    const Vec2 header = _design.cabin.header;
    const float belt = _design.wings.Evaluate(header.x);
    // The seat sits at 48% of the cabin's half-width: 0.7 gives 0.336, while anything above about
    // 0.79 is held at 0.38.
    const float seatX = std::min(_cabinShape.SideX(belt, header.x) * 0.48f, 0.38f);
    // The hips are 0.9 below the header, but a low roof cannot push them closer than 0.16 to the
    // ground clearance.
    const Vec3 hips(seatX, std::max(header.y - 0.9f, _size.groundClearance + 0.16f), header.x - 0.3f);
    // The seats are modelled at positive x and mirrored; the driver has the one at negative x.
    _geometry.driverSeat = {-hips.x, hips.y, hips.z};
    _geometry.steeringWheel = _geometry.driverSeat + Vec3(0.0f, 0.42f, 0.42f);

    AddPair(Finish::Cloth, BodyPanel::Shell, [&](MeshBuilder& pen) {
        pen.Box(hips + Vec3(0.0f, -0.1f, 0.14f), {0.46f, 0.1f, 0.5f});
        // Backrest and headrest are both placed in the tilted frame. The backrest is 0.62 tall and
        // centred at 0.31, so its lower end rests on the pivot, and the headrest overlaps its top
        // slightly.
        const auto reclined = pen.At(hips + Vec3(0.0f, -0.05f, -0.15f), {-18.0f, 0.0f, 0.0f});
        pen.BevelledBox({0.0f, 0.31f, 0.0f}, {0.46f, 0.62f, 0.11f}, 0.05f);
        pen.BevelledBox({0.0f, 0.7f, 0.01f}, {0.22f, 0.19f, 0.09f}, 0.04f);
    });

    // Without a lining, the far pillars and the roof would vanish when seen through a window.
    const CabinShape coarse(_design, _bodyShape, CarDetail::Far);
    Skin lining = coarse.Surface();
    lining.SetTag(lining.Cut(ViewOf(Side::Cabin), coarse.SideWindows()), static_cast<int>(Finish::Glass));
    // This drops the side windows tagged above along with any other face already tagged as glass,
    // leaving openings to look through.
    std::erase_if(lining.faces, [](const Skin::Face& face) { return face.tag == static_cast<int>(Finish::Glass); });
    for (Skin::Face& face : lining.faces) {
        // Swapping two corners turns each face round to be seen from inside. The uniform downward
        // normals replace ones that pointed out of the car.
        std::swap(face.corners[1], face.corners[2]);
        face.normals.fill(math::Down);
        face.tag = static_cast<int>(Finish::Cloth);
    }
    AddSkin(lining, false);
}

void CarModeller::AddMirrors() {
    const float z = glm::mix(_design.cabin.cowl, _design.cabin.header.x, 0.5f) - 0.06f;
    const float y = _bodyShape.DeckHeight(_bodyShape.DeckHalfWidth(), z);
    const Vec3 root(_cabinShape.SideX(y, z), y, z);
    const Vec3 center = root + Vec3(0.17f, 0.075f, -0.03f);
    if (!_isNear) {
        // The box covers -0.01 to 0.21 sideways from the root, so it touches the cabin and stands
        // in for the stalk as well.
        AddPair(Finish::Plastic, BodyPanel::Shell,
                [&](MeshBuilder& pen) { pen.Box(center - Vec3(0.07f, 0.0f, 0.0f), {0.22f, 0.1f, 0.06f}); });
        return;
    }

    static const std::vector<Vec2> shape{{-0.085f, -0.03f}, {-0.06f, -0.045f}, {0.05f, -0.038f}, {0.09f, -0.01f},
                                         {0.092f, 0.028f},  {0.06f, 0.046f},   {-0.05f, 0.042f}, {-0.085f, 0.015f}};
    // One ring of the housing: the outline scaled about the center, with its outer end swept back.
    // The sweep uses the unscaled x, so rings of different scale have the same spread from front
    // to back.
    const auto section = [&](float scale, float depth) {
        std::vector<Vec3> points;
        for (const Vec2& point : shape) {
            points.push_back(center + Vec3(point * scale, depth - point.x * 0.25f));
        }
        return points;
    };
    AddPair(_design.cabin.pillars, BodyPanel::Shell, [&](MeshBuilder& pen) {
        pen.Loft(std::array{section(0.86f, -0.036f), section(1.0f, -0.035f), section(0.98f, 0.0f),
                            section(0.68f, 0.04f), section(0.0f, 0.055f)},
                 {.closed = true, .creaseAngle = 70.0f});
    });
    AddPair(Finish::Steel, BodyPanel::Shell, [&](MeshBuilder& pen) {
        // The glass lies just inside the rear rim and is slightly wider than its opening, 0.88
        // against 0.86, so no gap shows around it. The points are reversed to make it face
        // backwards.
        const std::vector<Vec3> mirror = section(0.88f, -0.034f);
        pen.Polygon(std::vector(mirror.rbegin(), mirror.rend()));
    });
    AddPair(Finish::Gloss, BodyPanel::Shell, [&](MeshBuilder& pen) {
        pen.Cone(root + Vec3(0.02f, -0.03f, 0.0f), center + Vec3(-0.04f, -0.02f, 0.0f), 0.026f, 0.016f, 5, false);
    });
}

void CarModeller::AddWing(const CarDesign::Wing& wing) {
    const float z = wing.position.x;
    const float y = wing.position.y;
    const float chord = wing.chord;
    // Supports at or beyond the tips turn the wing into a hoop: they take the blade's finish and
    // meet it at its ends.
    const bool isHoop = wing.stalkX >= wing.halfSpan;

    std::vector<std::vector<Vec3>> blade;
    for (const float t : {1.0f, 0.5f, 0.0f, -0.5f, -1.0f}) {
        // The tips sit 0.018 lower and 0.06 further forward than the middle. As the offset goes
        // with the square of t, half-way out it is a quarter of that, 0.0045 and 0.015.
        blade.push_back(Aerofoil({t * wing.halfSpan, y - 0.018f * t * t, z + 0.06f * t * t}, chord, _isNear));
    }
    std::ranges::reverse(blade);
    Add(wing.finish, BodyPanel::Wing, [&](MeshBuilder& pen) {
        // The sections are reversed in place, so this callback must run just once, as Add does.
        for (auto& section : blade) {
            std::ranges::reverse(section);
        }
        pen.Loft(blade, {.closed = true, .capped = true, .creaseAngle = 60.0f});
    });

    const float tipZ = z + 0.06f;
    const float stalkZ = isHoop ? tipZ : z + 0.02f;
    // The foot is sunk 0.05 below the deck so that no gap opens where the body curves.
    const float deck = _bodyShape.DeckHeight(wing.stalkX, stalkZ + 0.08f) - 0.05f;
    const float reach = chord * (isHoop ? 0.5f : 0.22f);
    // The support leans, with its foot ahead of its top. For a chord of 0.3 without a hoop, the
    // top spans 0.066 either side of stalkZ, and the foot runs from 0.014 to 0.166 ahead of it.
    const std::array<Vec2, 4> stalk{{{stalkZ - reach, y + (isHoop ? chord * 0.1f : -0.01f)},
                                     {stalkZ + reach, y - 0.02f},
                                     {stalkZ + reach + (isHoop ? 0.2f : 0.1f), deck},
                                     {stalkZ - reach + 0.08f, deck}}};
    AddPair(isHoop ? wing.finish : Finish::Gloss, BodyPanel::Wing,
            [&](MeshBuilder& pen) { Fin(pen, wing.stalkX, isHoop ? 0.04f : 0.018f, stalk); });
    // End plates are for wings on separate stalks; a hoop's supports already close off the tips.
    if (!isHoop && _isNear) {
        const std::array<Vec2, 4> plate{{{tipZ + chord * 0.55f, y - 0.06f},
                                         {tipZ + chord * 0.4f, y + 0.005f},
                                         {tipZ - chord * 0.62f, y + 0.065f},
                                         {tipZ - chord * 0.5f, y - 0.07f}}};
        AddPair(Finish::Gloss, BodyPanel::Wing, [&](MeshBuilder& pen) { Fin(pen, wing.halfSpan, 0.012f, plate); });
    }
}

void CarModeller::AddSplitter() {
    if (_design.splitter <= 0.0f) {
        return;
    }
    const float archZ = _size.wheelbase / 2.0f + _bodyShape.ArchRadius();
    std::array<std::vector<Vec3>, 4> blade;
    for (const Vec3& edge : _bodyShape.BottomEdge()) {
        // Stopping at the first point behind the front of the arch relies on BottomEdge running
        // from nose to tail.
        if (edge.z < archZ) {
            break;
        }
        // The blade points straight ahead on the centre line and turns sideways towards the arch.
        // Normalizing first makes it stick out by the full splitter length all along the edge.
        const Vec3 out = glm::normalize(Vec3(edge.x, 0.0f, (edge.z - archZ) * 1.5f)) * _design.splitter;
        blade[0].push_back(edge - out + math::Down * 0.018f);
        blade[1].push_back(edge + out + math::Down * 0.018f);
        blade[2].push_back(edge + out);
        blade[3].push_back(edge - out * 0.5f + math::Up * 0.014f);
    }
    AddPair(Finish::Carbon, BodyPanel::FrontBumper, [&](MeshBuilder& pen) { pen.Loft(blade); });
}

void CarModeller::AddDiffuser() {
    const float bottom = _design.tail.bottom;
    for (int fin = 0; fin < _design.diffuserFins; ++fin) {
        // Starting half a step from the centre keeps the spacing even once mirrored: fins lie at
        // -0.085, 0.085, 0.255 and so on, 0.17 apart.
        const float x = 0.085f + 0.17f * static_cast<float>(fin);
        const float z = OnBody(Side::Rear, {x, bottom + 0.08f}).position.z;
        const std::array<Vec2, 4> outline{{{z - 0.012f, bottom + 0.08f},
                                           {z + 0.3f, bottom},
                                           {z + 0.3f, bottom - 0.035f},
                                           {z + 0.005f, bottom - 0.012f}}};
        AddPair(Finish::Carbon, BodyPanel::RearBumper, [&](MeshBuilder& pen) { Fin(pen, x, 0.016f, outline); });
    }
}

void CarModeller::AddExhaust(const CarDesign::Exhaust& exhaust) {
    // Depth is probed at the top of the pipe, and the tip then stands 0.03 further back than the
    // skin there.
    const Vec3 tip(exhaust.position,
                   OnBody(Side::Rear, exhaust.position + Vec2(0.0f, exhaust.radii.y)).position.z - 0.03f);
    const auto ring = [&](float inset, float depth) {
        std::vector<Vec3> points;
        for (const Vec2& point : outline::Ellipse(exhaust.position, exhaust.radii - inset, 12)) {
            points.emplace_back(point, tip.z + depth);
        }
        return points;
    };
    AddPair(Finish::Chrome, BodyPanel::Shell, [&](MeshBuilder& pen) {
        // Positive depth leads forward into the car. The rings start inside the mouth, roll over
        // the lip at the tip and then run 0.25 in, which hides the open end.
        pen.Loft(std::array{ring(0.01f, 0.008f), ring(0.004f, 0.0f), ring(0.0f, 0.01f), ring(0.0f, 0.25f)},
                 {.closed = true, .creaseAngle = 80.0f});
    });
    AddPair(Finish::Shadow, BodyPanel::Shell, [&](MeshBuilder& pen) {
        // A dark disc just inside the lip closes the pipe. It is reversed to face the rear.
        const std::vector<Vec3> mouth = ring(0.009f, 0.007f);
        pen.Polygon(std::vector(mouth.rbegin(), mouth.rend()));
    });
    _geometry.exhaustTips.insert(_geometry.exhaustTips.end(), {tip, {-tip.x, tip.y, tip.z}});
}

void CarModeller::AddPlateMount() {
    const float y = _design.plateHeight;
    float z = 0.0f;
    for (const float offset : {-0.07f, 0.0f, 0.07f}) {
        // The rearmost of three heights is kept, so that the plate clears a tail that bulges above
        // or below its middle. Starting from 0 works because the tail lies at negative z.
        z = std::min(z, OnBody(Side::Rear, {0.0f, y + offset}).position.z);
    }
    _geometry.plate = {0.0f, y, z - (_isNear ? 0.008f : 0.03f)};
    // The near model just records where the plate goes, while the far one draws a blank plate too.
    // Its colour replaces the one PenFor has just set.
    if (!_isNear) {
        MeshBuilder& pen = PenFor(Finish::Plastic, BodyPanel::Shell).SetColor(Color::Hex(0xD8D8D0, 0.0f));
        const auto placed = pen.At(_geometry.plate);
        pen.Quad({-0.22f, -0.05f, 0.0f}, {-0.22f, 0.05f, 0.0f}, {0.22f, 0.05f, 0.0f}, {0.22f, -0.05f, 0.0f});
    }
}

void CarModeller::AddFitting(const CarDesign::Fitting& fitting) {
    const auto model = [&](MeshBuilder& pen) {
        // A fitting with a path is a tube, and its center, angles and size are not used.
        if (!fitting.path.empty()) {
            pen.Tube(fitting.path, fitting.radius, _isNear ? 6 : 3);
            return;
        }
        const auto placed = pen.At(fitting.center, fitting.angles);
        // Near, any positive radius is bevelled. Far, one of up to 0.04 is drawn as a plain box.
        if (fitting.radius > (_isNear ? 0.0f : 0.04f)) {
            pen.BevelledBox(Vec3(0.0f), fitting.size, fitting.radius);
        } else {
            pen.Box(Vec3(0.0f), fitting.size);
        }
    };
    const BodyPanel panel = PanelAt(fitting.path.empty() ? fitting.center : fitting.path.front());
    // A box centred exactly on x = 0 is modelled once. Any other box, and every tube, is mirrored.
    if (fitting.path.empty() && fitting.center.x == 0.0f) {
        Add(fitting.finish, panel, model);
    } else {
        AddPair(fitting.finish, panel, model);
    }
}

void CarModeller::AddFarWheels() {
    // The wheel is built once and appended at both axles, and BothSides supplies the other side.
    // Its centre is one wheel radius up, so it stands on y = 0.
    const MeshBuilder wheel = ModelFarWheel(_design);
    MeshBuilder& pen = _geometry[BodyPanel::Shell].trim;
    pen.BothSides([&] {
        for (const float side : {-1.0f, 1.0f}) {
            const auto placed = pen.At({_size.track / 2.0f, _size.wheelRadius, side * _size.wheelbase / 2.0f});
            pen.Append(wheel);
        }
    });
}

} // namespace tolvane
