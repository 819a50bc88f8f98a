/*
 * Builds everything visible of a car from its CarSpec and returns handles to the pieces. A
 * CarDresser turns the spec into a design and models its geometry in the car's frame, then hangs
 * meshes below the car object and below four wheel objects the caller supplies. While it builds,
 * each step also files its renderers into shared lists: one for dents, one for scrapes, and one
 * each for the near and middle levels of detail. Those two level lists are handed to a LodGroup
 * near the end, so detailed parts must be added before that step. The finished CarParts is moved
 * out, which makes a dresser good for one use.
 */
#include "content/cars/CarParts.h"

#include "content/cars/CarMaterials.h"
#include "content/cars/WheelModels.h"
#include "content/modelling/Outline.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/Label.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"

namespace tolvane {
namespace {

// Until here the wheels and the lamps are drawn over the coarse body, since a car without them reads as a toy.
constexpr float NearUntil = 45.0f; // m
constexpr float FarUntil = 450.0f;
constexpr float ShadowUntil = 35.0f; // farther, the contact shadow alone sets a car on the ground

// Without `counts` every vertex is included. If no vertex passes, the bounds stay as constructed,
// which is how AddPanels notices a panel the car doesn't have.
Bounds BoundsOf(const MeshBuilder& model, const std::function<bool(const Vec3&)>& counts = {}) {
    Bounds bounds;
    for (const MeshBuilder::Vertex& vertex : model.Vertices()) {
        if (!counts || counts(vertex.position)) {
            bounds.Include(vertex.position);
        }
    }
    return bounds;
}

/// A point on the outermost of the right-hand lamps at the nose (`end` = 1) or at the tail (-1).
Vec3 LampPosition(const MeshBuilder& lamps, float end) {
    // Multiplying by `end` lets one test serve both ends: at the tail, z = -2.1 gives 2.1 and
    // passes. Lamps have to reach more than 1 m from the car's origin to be found.
    const auto isAtEnd = [end](const Vec3& point) { return point.z * end > 1.0f; };
    const Bounds all = BoundsOf(lamps, isAtEnd);
    // The second pass keeps what lies within 0.35 m of the farthest x. With the outermost point at
    // x = 0.85, only points beyond x = 0.5 count, so inner lamps, a light bar or the left-hand
    // side don't pull the middle inwards.
    const Bounds outer =
        BoundsOf(lamps, [&](const Vec3& point) { return isAtEnd(point) && point.x > all.max.x - 0.35f; });
    // x and y are the middle of that lamp, but z is its extreme towards the given end, so the
    // point lies at the lamp's outer face and not inside the body.
    return {outer.Center().x, outer.Center().y, end > 0.0f ? outer.max.z : outer.min.z};
}

MeshBuilder Mirrored(const MeshBuilder& model) {
    MeshBuilder mirrored;
    {
        // The flip applies while `flipped` lives, so the model has to be appended within this
        // block.
        const auto flipped = mirrored.At(Vec3(0.0f), Vec3(0.0f), {-1.0f, 1.0f, 1.0f});
        mirrored.Append(model);
    }
    return mirrored;
}

/// A rectangle around `center` that faces -z.
void RearwardQuad(MeshBuilder& pen, Vec3 center, Vec2 size) {
    // The corners lie at -1 and 1, hence half the size: a width of 0.52 runs from -0.26 to 0.26.
    const auto placed = pen.At(center, Vec3(0.0f), {size * 0.5f, 1.0f});
    pen.Quad({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0});
}

/// Glowing discs spread evenly over lamps of any shape, on both sides of the car.
MeshBuilder ModelHalos(const MeshBuilder& lamps) {
    // Far smaller than the diameter, so that neighbouring discs overlap and merge into one glow.
    constexpr float Spacing = 0.075f;
    constexpr float Diameter = 0.26f;
    std::vector<Vec3> centers;
    MeshBuilder halos;
    const auto addHalo = [&](Vec3 center, Vec3 normal) {
        const auto isNear = [&](const Vec3& other) { return glm::distance(other, center) < Spacing; };
        // BothSides supplies the left-hand disc, so centres on the left are dropped here. So are
        // those within 0.03 m of the middle line, whose mirrored twin would nearly coincide with
        // them. Only accepted right-hand centres are compared for spacing.
        if (center.x < Spacing * 0.4f || std::ranges::any_of(centers, isNear)) {
            return;
        }
        centers.push_back(center);
        halos.BothSides([&] {
            // The disc stands 3 cm off the lamp's surface. RearwardQuad faces -z, so looking along
            // the reversed normal turns its face outwards.
            const auto placed = halos.At(math::Compose(center + normal * 0.03f, math::LookRotation(-normal)));
            RearwardQuad(halos, Vec3(0.0f), Vec2(Diameter));
        });
    };

    const auto indices = lamps.Indices();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const MeshBuilder::Vertex& a = lamps.Vertices()[indices[i]];
        const Vec3 opposite =
            (lamps.Vertices()[indices[i + 1]].position + lamps.Vertices()[indices[i + 2]].position) / 2.0f;
        // Samples lie on the line from one corner to the middle of the opposite edge, the halfway
        // point first so that a small triangle gets its disc there. On a line of 0.1 m the other
        // two are 0.03 m from it and are dropped as too near; on one of 0.3 m they are 0.09 m away
        // and can stay.
        for (const float t : {0.5f, 0.2f, 0.8f}) {
            addHalo(math::Lerp(a.position, opposite, t), a.normal);
        }
    }
    return halos;
}

MeshBuilder ModelSteeringWheel(float radius) {
    MeshBuilder pen;
    pen.SetColor(TrimColor(Finish::Plastic));
    {
        // Tips the lathe's axis onto z, so that the ring lies in the same xy plane as the spokes
        // and the wheel can turn about its local z.
        const auto upright = pen.At(Vec3(0.0f), {90.0f, 0.0f, 0.0f});
        std::vector<Vec2> grip = outline::Ellipse({radius, 0.0f}, Vec2(0.017f), 4);
        // Repeating the first point closes the profile; otherwise the grip would have an open seam
        // all the way round.
        grip.push_back(grip.front());
        pen.Lathe(grip, 14, 100.0f);
    }
    pen.Box(Vec3(0.0f), {radius * 2.0f, 0.05f, 0.02f});
    // Reaches from the hub down to the grip: centred at half the radius below, and one radius
    // long.
    pen.Box({0.0f, -radius / 2.0f, 0.0f}, {0.05f, radius, 0.018f});
    return pen;
}

Label& AddLettering(SceneObject& holder, Vec2 plateSize) {
    constexpr float UnitsPerMetre = 1000.0f;
    // Set 3 mm towards -z, the side the board faces, so that the text doesn't lie in the board's
    // own plane.
    SceneObject& object = holder.AddChild("Text", {plateSize.x * 0.025f, 0.0f, -0.003f});
    // Inactive until the canvas and the label are fully set up; it is switched on again at the
    // end.
    object.SetActive(false);
    // One canvas unit is a millimetre. The long plate, 0.52 by 0.115 m, gets a text area of 447.2
    // by 115 units, in which the font size of 84 is to be read.
    object.GetTransform().SetLocalScale(Vec3(1.0f / UnitsPerMetre));
    object.AddComponent<CanvasRect>().SetSizeDelta(plateSize * Vec2(0.86f, 1.0f) * UnitsPerMetre);
    auto& canvas = object.AddComponent<Canvas>();
    canvas.space = Canvas::Space::World;
    canvas.drawDistance = CarParts::DetailedUntil; // with the board
    canvas.givesWayToScreen = false;               // painted on the board, it is hidden with the car

    Label& label = object.AddComponent<Label>();
    label.color = Color::White;
    label.EditStyle() = {
        .size = 84.0f, .weight = FontWeight::Bold, .overflow = TextOverflow::Shrink, .readsTags = false};
    label.SetText("TOLVANE");
    object.SetActive(true);
    return label;
}

class CarDresser {
public:
    CarDresser(SceneObject& car, const CarSpec& spec)
        : _car(car),
          _design(CarDesign::Of(spec)),
          _geometry(ModelCar(_design, CarDetail::Near)),
          _paint(CarMaterials::Paint(_design.paint, _design.isMetallic)),
          _coarseTyre(Resources::Shared<Mesh>("Tyres/Coarse/" + std::to_string(static_cast<int>(spec.id)),
                                              [&] { return ModelCoarseTyre(_design).ToMesh(); })) {
        // Car ids count from 1 and rims from 0, so car 1 starts on rim 0. RimDesigns needs an
        // entry for each id, or AddRims would leave that car's wheels without an active rim.
        _parts.stockRim = static_cast<int>(spec.id) - 1;
    }

    CarParts Dress(const std::array<SceneObject*, 4>& wheelModels) {
        // Saved damage finds a mesh by the names and the order of these objects: add new ones at the end.
        _parts.body = &_car.AddChild("Body");
        AddPanels();
        _parts.glass = AddDentable(*_parts.body, "Glass", _geometry.glass, CarMaterials::Glass());
        AddDentable(*_parts.body, "Seams", _geometry.seams, CarMaterials::Seam());
        AddLamps();
        _parts.longPlate = AddPlate("Long Plate", {0.52f, 0.115f});
        _parts.shortPlate = AddPlate("Short Plate", {0.32f, 0.155f});
        // Both plates are built at the same spot, so only one may be active at a time.
        _parts.shortPlate.holder->SetActive(false);
        AddDriverPlace();
        AddWheels(wheelModels);
        // Hands over the near and middle lists. A part added with AddNear after this would belong
        // to no level; the decals can follow because they limit their own draw distance.
        AddLevelsOfDetail();
        AddGroundDecals();
        _parts.exhaustTips = _geometry.exhaustTips;
        return std::move(_parts);
    }

private:
    static MeshRenderer* Add(SceneObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
                             std::shared_ptr<Material> material) {
        return &parent.AddChild(name).AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    }

    // For parts of the nearest level. One that should stay visible farther out must also be put
    // into `_middle`, as the lamps, tyres and rims are.
    MeshRenderer* AddNear(SceneObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
                          std::shared_ptr<Material> material) {
        MeshRenderer* renderer = Add(parent, name, std::move(mesh), std::move(material));
        _near.emplace_back(renderer);
        return renderer;
    }

    // Expects a model in the car's frame and a parent that is the body or an unrotated direct
    // child of it. The mesh is built for this car rather than fetched through Resources::Shared,
    // since damage to one car must not show on another.
    MeshRenderer* AddDentable(SceneObject& parent, const char* name, const MeshBuilder& model,
                              std::shared_ptr<Material> material) {
        MeshRenderer* renderer = AddNear(parent, name, model.ToMesh(), std::move(material));
        // Undoes the parent's offset so the vertices stay where they were modelled: under a hood
        // hinged at (0, 0.9, 0.6) the mesh sits at (0, -0.9, -0.6).
        renderer->GetTransform().SetLocalPosition(
            &parent == _parts.body.Get() ? Vec3(0.0f) : -parent.GetTransform().LocalPosition());
        _parts.dentable.emplace_back(renderer);
        return renderer;
    }

    void AddPanels() {
        // Indexed by the value of BodyPanel, so the order must match that enum.
        static constexpr std::array<const char*, BodyPanelCount> Names{"Shell", "Hood", "Front Bumper", "Rear Bumper",
                                                                       "Wing"};
        for (int index = 0; index < BodyPanelCount; ++index) {
            const auto kind = static_cast<BodyPanel>(index);
            const CarGeometry::Panel& panel = _geometry[kind];
            Bounds bounds = BoundsOf(panel.paint);
            bounds.Include(BoundsOf(panel.trim));
            if (bounds.IsEmpty()) {
                continue;
            }
            // The panel's object is placed at its hinge, so that turning the object swings the
            // panel about that point.
            const Vec3 hinge = HingeOf(kind, bounds);
            SceneObject& object = _parts.body->AddChild(Names[index], hinge);
            if (!panel.paint.IsEmpty()) {
                _parts.scrapable.emplace_back(AddDentable(object, "Paint", panel.paint, _paint));
            }
            if (!panel.trim.IsEmpty()) {
                AddDentable(object, "Trim", panel.trim, CarMaterials::Trim());
            }
            // The shell is what the other panels hang from, so it is never listed as loose.
            if (kind != BodyPanel::Shell) {
                _parts.loosePanels.push_back({kind, &object, {bounds.min - hinge, bounds.max - hinge}});
            }
        }
        // Copied at this point so that `scrapable` stays limited to the near paint, while
        // AddLevelsOfDetail appends the far paint to `paint`.
        _parts.paint = _parts.scrapable;
    }

    /// A hood swings up from the cowl; the rest come to hang by one corner.
    static Vec3 HingeOf(BodyPanel panel, const Bounds& bounds) {
        switch (panel) {
        case BodyPanel::Shell:
            return Vec3(0.0f);
        case BodyPanel::Hood:
            // The nose is at +z, so the smallest z is the hood's rear edge, taken at its highest
            // point.
            return {0.0f, bounds.max.y, bounds.min.z};
        default:
            return {bounds.max.x * 0.7f, bounds.Center().y, bounds.Center().z};
        }
    }

    void AddLamps() {
        SceneObject& body = *_parts.body;
        CarParts::Lamps& lamps = _parts.lamps;
        lamps.head = AddDentable(body, "Head Lamps", _geometry.headLamps, CarMaterials::Glow(Color::Hex(0xF0F6FF)));
        lamps.running =
            AddDentable(body, "Running Lamps", _geometry.tailLamps, CarMaterials::Glow(Color::Hex(0xEC1C22)));
        lamps.brake = AddDentable(body, "Brake Lamps", _geometry.tailLamps, CarMaterials::Glow(Color::Hex(0xFF7458)));
        // AddDentable has already put these into the near level; listing them here too keeps them
        // lit over the coarse body. The reverse lamps and indicators are left out and end with the
        // near level.
        _middle.insert(_middle.end(), {lamps.head, lamps.running, lamps.brake});
        // It shares its shape and place with the running lamps, so it is drawn only when braking
        // is to show.
        lamps.brake->SetEnabled(false);
        lamps.reverse =
            AddDentable(body, "Reverse Lamps", _geometry.reverseLamps, CarMaterials::Lens(Color::Hex(0x8E9298)));
        const auto amber = CarMaterials::Lens(Color::Hex(0x9A5A14));
        lamps.leftIndicators = AddDentable(body, "Left Indicators", Mirrored(_geometry.rightIndicators), amber);
        lamps.rightIndicators = AddDentable(body, "Right Indicators", _geometry.rightIndicators, amber);

        lamps.headPosition = LampPosition(_geometry.headLamps, 1.0f);
        lamps.tailPosition = LampPosition(_geometry.tailLamps, -1.0f);
        lamps.reversePosition = LampPosition(_geometry.reverseLamps, -1.0f);
        // The indicators' model may have lamps at both ends; -1 picks the one at the tail.
        lamps.indicatorPosition = LampPosition(_geometry.rightIndicators, -1.0f);

        AddFlares("Head Flares", _geometry.headLamps, Color::Hex(0xC8DCFF, 0.22f));
        lamps.tailFlares = AddFlares("Tail Flares", _geometry.tailLamps, Color::Hex(0xFF180C, 0.4f));
    }

    // Uses Add and not AddNear, which keeps the halos out of the dents and the levels of detail.
    // Their own draw distance carries them to 35 m, past the near level's 12 m.
    MeshRenderer* AddFlares(const char* name, const MeshBuilder& lamps, Color color) {
        MeshRenderer* flares = Add(*_parts.body, name, ModelHalos(lamps).ToMesh(), CarMaterials::Flare(color));
        flares->shadows = Shadows::Off;
        flares->drawDistance = ShadowUntil;
        return flares;
    }

    CarParts::Plate AddPlate(const char* name, Vec2 size) {
        SceneObject& holder = _parts.body->AddChild(name, _geometry.plate);
        MeshBuilder board;
        RearwardQuad(board, Vec3(0.0f), size);
        CarParts::Plate plate;
        plate.holder = &holder;
        plate.board = AddNear(holder, "Board", board.ToMesh(), CarMaterials::Plate());
        plate.text = AddLettering(holder, size);
        return plate;
    }

    void AddDriverPlace() {
        constexpr float WheelRadius = 0.17f;
        CarParts::DriverPlace& driver = _parts.driver;
        driver.seat = &_parts.body->AddChild("Driver Seat", _geometry.driverSeat);
        driver.leftFoot = &driver.seat->AddChild("Left Foot", {-0.13f, -0.04f, 0.8f});
        driver.rightFoot = &driver.seat->AddChild("Right Foot", {0.13f, -0.04f, 0.8f});

        SceneObject& wheel = _parts.body->AddChild("Steering Wheel", _geometry.steeringWheel, math::Euler(20, 0, 0));
        AddNear(wheel, "Rim", ModelSteeringWheel(WheelRadius).ToMesh(), CarMaterials::Trim());
        driver.steeringWheel = &wheel;
        // The hands sit at the left and right of the grip, one wheel radius out, and follow the
        // wheel as it turns because they are its children.
        driver.leftHand = &wheel.AddChild("Left Hand", {-WheelRadius, 0.02f, 0.0f});
        driver.rightHand = &wheel.AddChild("Right Hand", {WheelRadius, 0.02f, 0.0f});
    }

    /// In a wheel's space, seen from the car's side of it: the tyre's closed back then hides all that lies within it.
    float TyreBackX() const { return -_design.dimensions.wheelWidth / 2.0f; }

    void AddWheels(const std::array<SceneObject*, 4>& wheelModels) {
        // Built once per car and shared by its four wheels.
        const auto tyre = ModelTyre(_design).ToMesh();
        const auto disc = ModelBrakeDisc(_design).ToMesh();
        const auto caliper = ModelCaliper(_design).ToMesh();
        const auto caliperPaint = CarMaterials::Caliper(_design.wheels.caliper);

        for (std::size_t index = 0; index < wheelModels.size(); ++index) {
            // A left wheel is a right one turned over, so that all four can be drawn as instances.
            const Vec3 center =
                _car.GetTransform().InverseTransformPoint(wheelModels[index]->GetTransform().Position());
            // The side is read from the wheel's position in the car's frame and not from its
            // index. A half turn about z points +x to the left, so +x leads outwards on both sides
            // without a negative scale.
            SceneObject& hub = wheelModels[index]->AddChild("Hub", {}, math::Euler(0, 0, center.x < 0.0f ? 180 : 0));
            CarParts::Wheel& wheel = _parts.wheels[index];
            wheel.hub = &hub;
            MeshRenderer* const tyreRenderer = AddNear(hub, "Tyre", tyre, CarMaterials::Trim());
            tyreRenderer->coarseMesh = _coarseTyre;
            tyreRenderer->coarseFrom = CarParts::DetailedUntil;
            // In both levels, since the tyre has its own coarse mesh, which takes over at the
            // distance where the near level ends.
            _middle.emplace_back(tyreRenderer);
            wheel.brakes = &hub.AddChild("Brakes");
            MeshRenderer* const discRenderer = AddNear(*wheel.brakes, "Disc", disc, CarMaterials::Trim());
            wheel.caliper = AddNear(*wheel.brakes, "NonRotating", caliper, caliperPaint);
            // Both turn about the axle alone, so the tyre's back stays at the same x.
            discRenderer->seenOnlyFrom = wheel.caliper->seenOnlyFrom = Vec4(math::Right, -TyreBackX());
            AddRims(wheel);
        }
    }

    // Builds every rim design under the wheel and activates one, so that changing rims is a matter
    // of switching objects. Meshes and materials are shared between cars by the rim's name, which
    // therefore has to be unique.
    void AddRims(CarParts::Wheel& wheel) {
        for (const RimDesign& rim : RimDesigns()) {
            const std::string path = "Rims/" + rim.name;
            MeshRenderer* renderer = AddNear(
                *wheel.hub, rim.name.c_str(), Resources::Shared<Mesh>(path, [&] { return ModelRim(rim).ToMesh(); }),
                Resources::Shared<Material>(path, [&] { return CarMaterials::Rim(rim.color); }));
            renderer->coarseMesh =
                Resources::Shared<Mesh>(path + "/Coarse", [&] { return ModelCoarseRim(rim).ToMesh(); });
            renderer->coarseFrom = CarParts::DetailedUntil;
            renderer->GetTransform().SetLocalPosition(math::Right * RimOffset(_design));
            // The shared meshes are modelled to a radius of one and sized to the car here.
            renderer->GetTransform().SetLocalScale(Vec3(RimRadius(_design)));
            // The plane at the tyre's back, converted to the rim's scaled space. With an offset of
            // 0.02, a back at -0.12 and a radius of 0.24, the last component is 0.14 / 0.24 =
            // 0.583. The plane then lies at local x = -0.583, which is 0.02 - 0.14 = -0.12 in the
            // hub's space.
            renderer->seenOnlyFrom = Vec4(math::Right, (RimOffset(_design) - TyreBackX()) / RimRadius(_design));
            // This rim isn't in the list yet, so the list's size is its index. The test must stay
            // ahead of the emplace_back below.
            renderer->Object().SetActive(std::ssize(wheel.rims) == _parts.stockRim);
            wheel.rims.emplace_back(&renderer->Object());
            wheel.rimRenderers.emplace_back(renderer);
            _middle.emplace_back(renderer);
        }
    }

    void AddLevelsOfDetail() {
        const CarGeometry geometry = ModelCar(_design, CarDetail::Far);
        const CarGeometry::Panel& shell = geometry[BodyPanel::Shell];
        SceneObject& far = _car.AddChild("Far Body");
        MeshRenderer* paint = Add(far, "Paint", shell.paint.ToMesh(), _paint);
        MeshRenderer* trim = Add(far, "Trim", shell.trim.ToMesh(), CarMaterials::Trim());
        // The coarse body throws the car's shadow at every level, in one piece.
        MeshBuilder whole = shell.paint;
        whole.Append(shell.trim);
        MeshRenderer* shadow = Add(far, "Shadow", whole.ToMesh(), CarMaterials::Trim());
        shadow->shadows = Shadows::Only;
        // Leaves the combined mesh as the only one of the three that casts a shadow.
        paint->shadows = trim->shadows = Shadows::Off;
        // Lets a change of paint reach the coarse body as well.
        _parts.paint.emplace_back(paint);
        _middle.insert(_middle.end(), {paint, trim});
        auto& levels = _car.AddComponent<LodGroup>();
        // Near parts are drawn up to 12 m. From there to 45 m the coarse paint and trim appear
        // with the lamps and wheels, and from 45 to 450 m the coarse body is alone.
        levels.levels = {{CarParts::DetailedUntil, std::move(_near)},
                         {NearUntil, std::move(_middle)},
                         {FarUntil, {paint, trim, shadow}}};
        levels.shadowUntil = ShadowUntil;
    }

    void AddGroundDecals() {
        const CarDimensions& size = _design.dimensions;
        // `margin` is the total added to the width, not the amount per side. A car 1.8 by 4.4 m
        // with a margin of 0.8 gets a decal of 2.6 by 4.76 m.
        const auto addDecal = [&](SceneObject& parent, const char* name, float margin, std::shared_ptr<Material> look) {
            // One square for every car, stretched, so that all cars' decals are drawn as instances.
            const Vec2 extent(size.width + margin, size.length + margin * 0.45f);
            MeshRenderer* decal = Add(
                parent, name,
                Resources::Shared<Mesh>("Cars/Decal", [] { return std::make_shared<Mesh>(Mesh::Plane(Vec2(1.0f))); }),
                std::move(look));
            // Lifted 1.5 cm so it doesn't flicker against the ground, and centred between nose and
            // tail, as the origin needn't be halfway: a nose at 2.3 and a tail at -2.1 give z =
            // 0.1.
            decal->GetTransform().SetLocalPosition({0.0f, 0.015f, (size.NoseZ() + size.TailZ()) / 2.0f});
            // The square lies flat, so the decal's length goes to z.
            decal->GetTransform().SetLocalScale({extent.x, 1.0f, extent.y});
            decal->shadows = Shadows::Off;
            decal->drawDistance = 120.0f;
            return decal;
        };
        _parts.groundDecals = &_car.AddChild("Ground Decals");
        addDecal(*_parts.groundDecals, "Contact Shadow", 0.8f, CarMaterials::ContactShadow());
        _parts.neon = &_parts.groundDecals->AddChild("Neon");
        _parts.neonGlow = addDecal(*_parts.neon, "Glow", 1.5f, CarMaterials::Neon());
        // Switches off the holder and, with it, the glow below.
        _parts.neon->SetActive(false);
    }

    SceneObject& _car;
    // Members are initialised in the order they are declared, and the geometry, paint and coarse
    // tyre are all made from the design, so it must stay ahead of them.
    CarDesign _design;
    CarGeometry _geometry;
    std::shared_ptr<Material> _paint;
    std::shared_ptr<Mesh> _coarseTyre; // shared by every car of the kind
    std::vector<Ref<Drawable>> _near;
    std::vector<Ref<Drawable>> _middle;
    CarParts _parts;
};

} // namespace

CarParts DressCar(SceneObject& car, const std::array<SceneObject*, 4>& wheelModels, const CarSpec& spec) {
    return CarDresser(car, spec).Dress(wheelModels);
}

CarParts BuildDisplayCar(SceneObject& root, const CarSpec& spec) {
    const CarDimensions& size = spec.dimensions;
    // `x` and `z` are signs that choose the corner. With a track of 1.6 m a wheel stands 0.8 m
    // from the middle, and a height of one wheel radius rests the tyre on the root's ground plane.
    const auto wheel = [&](float x, float z) {
        return &root.AddChild("Wheel", {x * size.track / 2.0f, size.wheelRadius, z * size.wheelbase / 2.0f});
    };
    // Front left, front right, rear left, rear right; CarParts::wheels keeps this order.
    return DressCar(root, {wheel(-1, 1), wheel(1, 1), wheel(-1, -1), wheel(1, -1)}, spec);
}

} // namespace tolvane
