/*
 * Turns a car design into geometry at one of two levels of detail. Work begins on skins: openings
 * are cut into copies of the body and cabin, and drawn details gather in a third, overlay skin.
 * AddSkin then sorts their faces into meshes by finish and panel, and the solid parts follow into
 * the same meshes. Painted vertices get their texture coordinates at the very end, since those
 * derive from final positions.
 */
#include "content/cars/CarModeller.h"

#include "content/modelling/Outline.h"

#include <map>

namespace tolvane {

CarGeometry ModelCar(const CarDesign& design, CarDetail detail) {
    return CarModeller(design, detail).Model();
}

// Through PenFor, Paint and Accent get their colour elsewhere, and the glass and lamp cases serve
// the far model alone. A finish with no case, such as Shadow, takes the near-black default.
Color TrimColor(Finish finish) {
    switch (finish) {
    case Finish::Glass:
        return Color::Hex(0x3A4652);
    case Finish::Plastic:
        return Color::Hex(0x222529, 0.2f);
    case Finish::Gloss:
        return Color::Hex(0x1E2024);
    case Finish::Carbon:
        return Color::Hex(0x2A2E35, 0.55f);
    case Finish::Chrome:
        return Color::Hex(0xCCD0D8);
    case Finish::Steel:
        return Color::Hex(0x8A8E95, 0.55f);
    case Finish::Cloth:
        return Color::Hex(0x303034, 0.0f);
    case Finish::Lens:
        return Color::Hex(0x363B44);
    case Finish::RedLens:
        return Color::Hex(0x6A0A0E, 0.6f);
    case Finish::HeadLamp:
    case Finish::ReverseLamp:
        return Color::Hex(0xF2F6FF, 0.2f);
    case Finish::TailLamp:
        return Color::Hex(0xD8141A, 0.2f);
    case Finish::Indicator:
        return Color::Hex(0xE88A1A, 0.2f);
    default:
        return Color::Hex(0x08080A, 0.0f);
    }
}

// The design is held by reference, and _size points into it, so it must outlive the modeller.
// _body and _cabin are working copies that get cut, while the shapes keep whole surfaces for
// probing and draping. _cabinShape is built from _bodyShape and so has to be declared after it.
CarModeller::CarModeller(const CarDesign& design, CarDetail detail)
    : _design(design),
      _size(design.dimensions),
      _isNear(detail == CarDetail::Near),
      _bodyShape(design, detail),
      _cabinShape(design, _bodyShape, detail),
      _body(_bodyShape.Surface()),
      _cabin(_cabinShape.Surface()) {}

CarGeometry CarModeller::Model() && {
    // CutPanels also fills _hoodOutline, which PanelAt and AddInnards read later.
    if (_isNear) {
        OpenCockpit();
        CutPanels();
        DrawDoors();
    }
    OpenArch(_size.wheelbase / 2.0f);
    OpenArch(-_size.wheelbase / 2.0f);
    OpenWindows();

    // Each feature lies a little above the ones before it.
    float lift = _isNear ? 0.004f : 0.006f;
    // The third feature applied lies at 0.0042 near and at 0.008 far. Minor features skipped in
    // the far model use up no step.
    for (const Feature& feature : _design.features) {
        if (_isNear || feature.isMajor) {
            ApplyFeature(feature, lift);
            lift += _isNear ? 0.0001f : 0.001f;
        }
    }
    // Faces are copied into meshes here, so a cut or overlay made after this point would not show.
    AddSkin(_body, true);
    AddSkin(_overlays, true);
    AddSkin(_cabin, false);

    AddMirrors();
    AddPlateMount();
    for (const CarDesign::Fitting& fitting : _design.fittings) {
        AddFitting(fitting);
    }
    if (_design.wing.halfSpan > 0.0f) {
        AddWing(_design.wing);
    }
    if (_isNear) {
        AddFloor();
        AddInnards();
        AddInterior();
        AddSplitter();
        AddDiffuser();
        for (const CarDesign::Exhaust& exhaust : _design.exhausts) {
            AddExhaust(exhaust);
        }
    } else {
        AddFarWheels();
    }

    for (CarGeometry::Panel& panel : _geometry.panels) {
        MapLivery(panel.paint);
    }
    return std::move(_geometry);
}

// The colour is set on a builder that many finishes share, so draw with the result before asking
// for another finish. The far model folds all panels into Shell and draws glass and lamps as
// coloured trim.
MeshBuilder& CarModeller::PenFor(Finish finish, BodyPanel panel) {
    CarGeometry::Panel& target = _geometry[_isNear ? panel : BodyPanel::Shell];
    if (finish == Finish::Paint) {
        return target.paint.SetColor(Color::Clear);
    }
    if (_isNear) {
        switch (finish) {
        case Finish::Glass:
            return _geometry.glass;
        case Finish::HeadLamp:
            return _geometry.headLamps;
        case Finish::TailLamp:
            return _geometry.tailLamps;
        case Finish::ReverseLamp:
            return _geometry.reverseLamps;
        case Finish::Indicator:
            return _geometry.rightIndicators;
        default:
            break;
        }
    }
    return target.trim.SetColor(finish == Finish::Accent ? _design.accent.WithAlpha(0.4f) : TrimColor(finish));
}

void CarModeller::Add(Finish finish, BodyPanel panel, const Modelling& model) {
    model(PenFor(finish, panel));
}

void CarModeller::AddPair(Finish finish, BodyPanel panel, const Modelling& model) {
    MeshBuilder& pen = PenFor(finish, panel);
    // Near indicators have a mesh for the right side alone, so they are not mirrored. In the far
    // model they land in trim and are mirrored like the rest.
    if (&pen == &_geometry.rightIndicators) {
        model(pen);
    } else {
        pen.BothSides([&] { model(pen); });
    }
}

void CarModeller::AddSkin(const Skin& skin, bool splitsIntoPanels) {
    std::map<std::pair<Finish, BodyPanel>, std::vector<const Skin::Face*>> groups;
    for (const Skin::Face& face : skin.faces) {
        // A face goes whole to the panel that holds its centre, which is why CutPanels first
        // splits the skin along the panel borders.
        const BodyPanel panel = splitsIntoPanels && _isNear ? PanelAt(skin.Center(face)) : BodyPanel::Shell;
        groups[{static_cast<Finish>(face.tag), panel}].push_back(&face);
    }
    for (const auto& [key, faces] : groups) {
        AddPair(key.first, key.second, [&](MeshBuilder& pen) {
            // Corners that agree on their normal share a vertex, so that a dent is shaded smoothly too.
            std::multimap<int, std::pair<Vec3, std::uint32_t>> vertices;
            const auto vertex = [&](const Skin::Face& face, int corner) {
                const int point = face.corners[corner];
                const Vec3 normal = face.normals[corner];
                for (auto [known, end] = vertices.equal_range(point); known != end; ++known) {
                    // A dot product above 0.9999 means the normals differ by less than about 0.8
                    // degrees. Sharper corners get a vertex each and so keep a hard edge.
                    if (glm::dot(known->second.first, normal) > 0.9999f) {
                        return known->second.second;
                    }
                }
                const std::uint32_t index = pen.AddVertex(skin.points[point], normal);
                vertices.emplace(point, std::pair(normal, index));
                return index;
            };
            for (const Skin::Face* face : faces) {
                const std::array corners{vertex(*face, 0), vertex(*face, 1), vertex(*face, 2)};
                pen.AddTriangle(corners[0], corners[1], corners[2]);
            }
        });
    }
}

BodyPanel CarModeller::PanelAt(Vec3 point) const {
    if (point.z > BumperZ() && point.y < _design.nose.bumperTop) {
        return BodyPanel::FrontBumper;
    }
    if (point.z < -BumperZ() && point.y < _design.tail.bumperTop) {
        return BodyPanel::RearBumper;
    }
    // The hood must also be near deck level: with the deck at 0.90, a point at 0.84 counts as hood
    // and one at 0.82, deeper inside, does not.
    const bool onHood = outline::Contains(_hoodOutline, {point.x, point.z}) &&
                        point.y > _bodyShape.DeckHeight(point.x, point.z) - 0.07f;
    return onHood ? BodyPanel::Hood : BodyPanel::Shell;
}

void CarModeller::MapLivery(MeshBuilder& paint) const {
    const float belt = _design.wings.Evaluate(0.0f);
    for (MeshBuilder::Vertex& vertex : paint.Vertices()) {
        const Vec3 point = vertex.position;
        const float across = std::abs(point.x) / (_size.width / 2.0f);
        const float down = math::InverseLerp(belt, _size.groundClearance, point.y);
        // v falls from 1 on the centre line to 0.55 at full width on the belt, and to 0 at full
        // width down at ground clearance. The smoothstep ignores height within half the
        // half-width, so low parts near the middle are not pulled down the texture. Taking |x|
        // gives both sides the same livery.
        const float v = 1.0f - 0.45f * across - 0.55f * down * glm::smoothstep(0.5f, 0.85f, across);
        vertex.uv = glm::clamp(Vec2(math::InverseLerp(_size.TailZ(), _size.NoseZ(), point.z), v), 0.004f, 0.996f);
    }
}

} // namespace tolvane
