/*
 * Makes what the package's customizer needs: decal and neon materials, a catalogue of whole
 * wheels, a template for each manager, and the per-car parts they act on. AddPackageCustomizer is
 * where it comes together: it registers the assets, instantiates the manager templates under the
 * car and then hangs spoilers, sirens, decals and a neon on them, fitted to the car's dimensions
 * and paint. Decal, spoiler and siren geometry is made in the car's space, so their managers have
 * to sit on the car's origin without rotation. Looks and set-ups are shared between cars; the
 * painted body material is each car's own.
 */
#include "content/cars/PackageCustomizerArt.h"

#include "content/cars/CarCatalog.h"
#include "content/cars/CarMaterials.h"
#include "content/cars/CarParts.h"
#include "content/cars/WheelModels.h"
#include "content/modelling/ImagePainter.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"
#include "garage/customizer/Vexo_ChangableWheels.h"
#include "garage/customizer/Vexo_Customizer.h"
#include "garage/customizer/Vexo_Customizer_CustomizationManager.h"
#include "garage/customizer/Vexo_Customizer_DecalManager.h"
#include "garage/customizer/Vexo_Customizer_NeonManager.h"
#include "garage/customizer/Vexo_Customizer_PaintManager.h"
#include "garage/customizer/Vexo_Customizer_SirenManager.h"
#include "garage/customizer/Vexo_Customizer_SpoilerManager.h"
#include "garage/customizer/Vexo_Customizer_UpgradeManager.h"
#include "garage/customizer/Vexo_Customizer_WheelManager.h"
#include "garage/customizer/Vexo_UI_Tooltip.h"

#include <fmt/format.h>

#include <numbers>

namespace tolvane {
namespace {

// ---- Decals and neons ----

constexpr int DecalSize = 256;

PackageCustomizerLooks::Entry Decal(std::string name, const ImagePainter& art) {
    PackageCustomizerLooks::Entry entry{.name = std::move(name), .picture = art.ToTexture()};
    entry.material = Material::Lit(Color::White, 0.45f);
    entry.material->SetTexture("_BaseMap", entry.picture);
    entry.material->blend = Blend::Alpha;
    entry.material->decal = true;
    return entry;
}

std::vector<Vec2> StarOutline(Vec2 center, float outer, float inner, int points) {
    std::vector<Vec2> outline;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up at 90 degrees with an outer corner and goes on by pi / points; five
        // points give ten corners 36 degrees apart, the second an inner one at 126 degrees.
        const float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / static_cast<float>(points));
        const float radius = i % 2 ? inner : outer;
        outline.push_back(center + radius * Vec2(std::cos(angle), std::sin(angle)));
    }
    return outline;
}

// The pictures keep a clear margin, so that the edges of a projection never smear.
ImagePainter Star() {
    ImagePainter image(DecalSize, DecalSize);
    const Vec2 center(DecalSize / 2.0f);
    image.Circle(center, 118.0f, Color::Hex(0x111318));
    image.Ring(center, 108.0f, 8.0f, Color::Hex(0xFBC30C));
    image.Polygon(StarOutline(center, 92.0f, 38.0f, 5), Color::Hex(0xFBC30C));
    return image;
}

ImagePainter Bolt() {
    ImagePainter image(DecalSize, DecalSize);
    const std::vector<Vec2> bolt = {{150, 244}, {62, 120}, {118, 120}, {96, 12}, {196, 146}, {138, 146}};
    // A blurred dark copy goes down first as an outline and shadow; the softness has to return to
    // 1 before the crisp bolt is drawn on top.
    image.SetSoftness(6.0f);
    image.Polygon(bolt, Color::Hex(0x111318, 0.55f));
    image.SetSoftness(1.0f);
    image.Polygon(bolt, Color::Hex(0xF4F4F0));
    return image;
}

ImagePainter Chequers() {
    ImagePainter image(DecalSize, DecalSize);
    constexpr int Cells = 6;
    constexpr float Cell = 36.0f;
    // Centres a board of 6 by 4 cells, 216 by 144 pixels: its corner is at (20, 56), and the dark
    // backing reaches 6 pixels further all round.
    const Vec2 origin(DecalSize / 2.0f - Cells * Cell / 2.0f, DecalSize / 2.0f - 2.0f * Cell);
    image.Rectangle(origin - Vec2(6.0f), origin + Vec2(Cells * Cell, 4 * Cell) + Vec2(6.0f), Color::Hex(0x111318),
                    8.0f);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < Cells; ++column) {
            if ((row + column) % 2 == 0) {
                const Vec2 corner = origin + Cell * Vec2(column, row);
                image.Rectangle(corner, corner + Vec2(Cell), Color::Hex(0xF4F4F0));
            }
        }
    }
    return image;
}

ImagePainter Target() {
    ImagePainter image(DecalSize, DecalSize);
    const Vec2 center(DecalSize / 2.0f);
    const Color colors[] = {Color::Hex(0xF4F4F0), Color::Hex(0xD7263D), Color::Hex(0xF4F4F0), Color::Hex(0x1B4DB1)};
    for (int ring = 0; ring < 4; ++ring) {
        image.Circle(center, 116.0f - 28.0f * static_cast<float>(ring), colors[ring]);
    }
    return image;
}

PackageCustomizerLooks::Entry Neon(std::string name, Color color) {
    PackageCustomizerLooks::Entry entry{.name = std::move(name), .color = color};
    // A copy, so that the colour does not reach the material that CarMaterials hands out. The copy
    // takes over isInstance too, which is why the flag is set again.
    entry.material = std::make_shared<Material>(*CarMaterials::Neon());
    entry.material->isInstance = false;
    entry.material->SetColor("_Color", color);
    return entry;
}

PackageCustomizerLooks MakeLooks() {
    PackageCustomizerLooks looks;
    // MakeSetups fills the managers in this order, so a choice's index there is its place here,
    // and reordering these changes what an index means.
    looks.decals = {Decal("Star", Star()), Decal("Bolt", Bolt()), Decal("Chequers", Chequers()),
                    Decal("Target", Target())};
    looks.neons = {Neon("Ice", Color::Hex(0x3FA9FF)), Neon("Lime", Color::Hex(0x7CFF4F)),
                   Neon("Violet", Color::Hex(0xB45CFF)), Neon("Amber", Color::Hex(0xFFB020))};
    // A fully clear material stands for no decal: the projection can stay in place and draw
    // nothing visible.
    looks.noDecal = Material::Unlit(Color::Clear, Blend::Alpha);
    looks.noDecal->decal = true;
    looks.noNeon = Material::Unlit(Color::Clear, Blend::Additive);
    return looks;
}

// ---- Projection onto the body ----

struct Corner {
    Vec3 position; // in the box's space
    Vec3 normal;
};

/// Keeps the part of a polygon on the inner side of `axis` = `side` * 0.5.
std::vector<Corner> ClipAgainst(const std::vector<Corner>& polygon, int axis, float side) {
    std::vector<Corner> kept;
    // side is 1 or -1, so one test serves both faces: x = -0.7 with side -1 gives 0.7 and is
    // outside.
    const auto inside = [&](const Corner& corner) { return corner.position[axis] * side <= 0.5f; };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Corner& from = polygon[i];
        const Corner& to = polygon[(i + 1) % polygon.size()];
        if (inside(from)) {
            kept.push_back(from);
        }
        // An edge that crosses the face gets a new corner on it. From 0.3 to 0.8 with side 1, t =
        // (0.5 - 0.3) / 0.5 = 0.4. The two ends lie on different sides here, so the divisor is
        // never zero.
        if (inside(from) != inside(to)) {
            const float t = (side * 0.5f - from.position[axis]) / (to.position[axis] - from.position[axis]);
            kept.push_back({glm::mix(from.position, to.position, t), glm::mix(from.normal, to.normal, t)});
        }
    }
    return kept;
}

/// A projector's box in the car's space: it looks along its local +z, and its front face is the picture.
struct Projector {
    Vec3 center;
    Quat rotation;
    Vec3 size;
};

/// The body's paint within the box, as a mesh that lies a few millimetres above it and shows the whole picture across
/// the box's face: what a decal projector draws, made once, so that it costs no more than a small mesh.
std::shared_ptr<Mesh> Project(const std::vector<Ref<MeshRenderer>>& paint, const Transform& car,
                              const Projector& projector) {
    MeshBuilder builder;
    const Quat toBox = math::Inverse(projector.rotation);
    for (const Ref<MeshRenderer>& renderer : paint) {
        // Normals are looked up with the position's index, so a mesh without one for each position
        // is passed over.
        if (!renderer || !renderer->mesh || renderer->mesh->normals.size() != renderer->mesh->positions.size()) {
            continue;
        }
        const Mesh& mesh = *renderer->mesh;
        const Transform& at = renderer->GetTransform();
        const auto corner = [&](std::uint32_t index) {
            const Vec3 inCar = car.InverseTransformPoint(at.TransformPoint(mesh.positions[index]));
            const Vec3 normal = car.InverseTransformDirection(at.TransformDirection(mesh.normals[index]));
            // Dividing by the size turns the box into the unit cube that ClipAgainst expects; the
            // normal is only turned, not scaled.
            return Corner{(toBox * (inCar - projector.center)) / projector.size, math::Normalized(toBox * normal)};
        };
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            std::vector<Corner> polygon = {corner(mesh.indices[i]), corner(mesh.indices[i + 1]),
                                           corner(mesh.indices[i + 2])};
            // Only what faces the projector takes the picture, as the far side of a door would otherwise.
            if (polygon[0].normal.z + polygon[1].normal.z + polygon[2].normal.z > -0.9f) {
                // The mean of the three z values has to be -0.3 or less. A panel turned 60 degrees
                // away has -0.5 and stays; one at 80 degrees has about -0.17 and is dropped.
                continue;
            }
            // Clips against the six faces in turn. Each pass may add corners or leave none, so the
            // count is tested before each axis and once more after.
            for (int axis = 0; axis < 3 && polygon.size() >= 3; ++axis) {
                polygon = ClipAgainst(ClipAgainst(polygon, axis, 1.0f), axis, -1.0f);
            }
            if (polygon.size() < 3) {
                continue;
            }
            std::vector<std::uint32_t> fan;
            // Back to the car's space, lifted 4 mm along the normal so that the picture does not
            // flicker against the paint. The clipped position itself gives the texture
            // coordinates: a corner at x = -0.5 gets u = 0.
            for (const Corner& kept : polygon) {
                const Vec3 normal = math::Normalized(projector.rotation * kept.normal);
                const Vec3 position = projector.center + projector.rotation * (kept.position * projector.size);
                fan.push_back(builder.AddVertex(position + normal * 0.004f, normal,
                                                Vec2(kept.position.x + 0.5f, kept.position.y + 0.5f)));
            }
            // A clipped triangle stays convex, so a fan from its first corner fills it: five
            // corners make three triangles.
            for (std::size_t k = 1; k + 1 < fan.size(); ++k) {
                builder.AddTriangle(fan[0], fan[k], fan[k + 1]);
            }
        }
    }
    return builder.ToMesh();
}

/// The highest point of the body's paint within a band of z, in the car's space.
float TopOf(const std::vector<Ref<MeshRenderer>>& paint, const Transform& car, float fromZ, float toZ) {
    // Looks at vertices alone, so a large face that spans the band without a vertex in it does not
    // count; with none in the band the result is 0.
    float top = 0.0f;
    for (const Ref<MeshRenderer>& renderer : paint) {
        if (!renderer || !renderer->mesh) {
            continue;
        }
        for (const Vec3& position : renderer->mesh->positions) {
            const Vec3 inCar = car.InverseTransformPoint(renderer->GetTransform().TransformPoint(position));
            if (inCar.z >= fromZ && inCar.z <= toZ) {
                top = std::max(top, inCar.y);
            }
        }
    }
    return top;
}

std::vector<Ref<MeshRenderer>> NearPaint(const CarParts& parts) {
    return parts.scrapable.empty() ? parts.paint : parts.scrapable;
}

// ---- The managers' set-ups ----

template <class Manager>
std::shared_ptr<ObjectTemplate> Setup(std::string name, const std::function<void(Manager&)>& dress = {}) {
    // Captured by value, so that the builder owns its copy of dress and may run after this call
    // has ended. Without a dress the manager stays as it was constructed.
    return ObjectTemplate::Create(std::move(name), [dress](SceneObject& root) {
        Manager& manager = root.AddComponent<Manager>();
        if (dress) {
            dress(manager);
        }
    });
}

Vexo_CustomizationSetups MakeSetups() {
    Vexo_CustomizationSetups setups;
    setups.customization = Setup<Vexo_Customizer_CustomizationManager>("Customization");
    setups.decals = Setup<Vexo_Customizer_DecalManager>("Decals", [](Vexo_Customizer_DecalManager& manager) {
        const PackageCustomizerLooks& looks = PackageCustomizerLooks::Get();
        for (const auto& decal : looks.decals) {
            manager.decals.push_back(decal.material);
        }
        manager.decal_Null = looks.noDecal;
    });
    setups.neons = Setup<Vexo_Customizer_NeonManager>("Neons", [](Vexo_Customizer_NeonManager& manager) {
        const PackageCustomizerLooks& looks = PackageCustomizerLooks::Get();
        for (const auto& neon : looks.neons) {
            manager.neons.push_back(neon.material);
        }
        manager.neon_Null = looks.noNeon;
    });
    setups.paints = Setup<Vexo_Customizer_PaintManager>("Paints");
    setups.sirens = Setup<Vexo_Customizer_SirenManager>("Sirens");
    setups.spoilers = Setup<Vexo_Customizer_SpoilerManager>("Spoilers");
    setups.upgrades = ObjectTemplate::Create("Upgrades", [](SceneObject& root) {
        root.AddComponent<Vexo_Customizer_UpgradeManager>();
        root.AddChild("Engine").AddComponent<Vexo_Customizer_Engine>();
        root.AddChild("Brake").AddComponent<Vexo_Customizer_Brake>();
        root.AddChild("Handling").AddComponent<Vexo_Customizer_Handling>();
        root.AddChild("Speed").AddComponent<Vexo_Customizer_Speed>();
    });
    setups.wheels = Setup<Vexo_Customizer_WheelManager>("Wheels");
    return setups;
}

/// A whole left-hand wheel of the car that wears this rim as it comes: tyre, rim and brake, facing -x. The package
/// mirrors it for the right-hand side.
std::shared_ptr<ObjectTemplate> CatalogueWheel(const RimDesign& rim, const CarSpec& car) {
    return ObjectTemplate::Create(rim.name, [&rim, &car](SceneObject& root) {
        const CarDesign design = CarDesign::Of(car);
        // The half turn about z makes this a left-hand wheel facing -x. The rim's offset below is
        // along the hub's own right, so the turn carries it along.
        SceneObject& hub = root.AddChild("Hub", {}, math::Euler(0, 0, 180));
        // The tyre and disc are shaped for one car, and their key holds the rim's name alone,
        // which works because each rim is paired with one car. The rim's mesh depends on its
        // design alone and is scaled to the car's rim radius below.
        const std::string path = "Package Wheels/" + rim.name;
        hub.AddComponent<MeshRenderer>(
            Resources::Shared<Mesh>(path + "/Tyre", [&] { return ModelTyre(design).ToMesh(); }), CarMaterials::Trim());
        hub.AddChild("Disc").AddComponent<MeshRenderer>(
            Resources::Shared<Mesh>(path + "/Disc", [&] { return ModelBrakeDisc(design).ToMesh(); }),
            CarMaterials::Trim());
        auto& rimRenderer = hub.AddChild("Rim").AddComponent<MeshRenderer>(
            Resources::Shared<Mesh>("Rims/" + rim.name, [&] { return ModelRim(rim).ToMesh(); }),
            Resources::Shared<Material>("Rims/" + rim.name, [&] { return CarMaterials::Rim(rim.color); }));
        rimRenderer.GetTransform().SetLocalPosition(math::Right * RimOffset(design));
        rimRenderer.GetTransform().SetLocalScale(Vec3(RimRadius(design)));
    });
}

// ---- What the managers act on ----

/// The package paints one colour property. So that the whole body follows it, the car gets a paint of its own whose
/// glancing colour and sheen are left to follow the colour head on, and one painter for that.
void AddPaint(Vexo_Customizer_PaintManager& manager, const CarParts& parts) {
    if (parts.paint.empty() || !parts.paint.front()->SharedMaterial()) {
        return;
    }
    const std::shared_ptr<Material> stock = parts.paint.front()->SharedMaterial();
    auto paint = std::make_shared<Material>(*stock);
    // Clear drops what was copied, so the colour and the finish values below have to be set again;
    // a finish that the stock paint lacks stays unset.
    paint->Clear();
    paint->SetColor("_Color_1", stock->GetColor("_Color_1").value_or(Color::White));
    for (const char* finish : {"_FlatColor", "_MatteColor", "_metallicColor"}) {
        if (const auto value = stock->GetFloat(finish)) {
            paint->SetFloat(finish, *value);
        }
    }
    for (const Ref<MeshRenderer>& renderer : parts.paint) {
        // The body's renderers share this one material, so a single painter recolours them
        // together and other cars are left alone.
        renderer->materials = {paint};
    }
    auto& painter = manager.Object().AddChild("Paint_1").AddComponent<Vexo_Customizer_Paint>();
    painter.paintMaterial = paint;
    painter.id = "_Color_1";
    manager.paints.emplace_back(&painter);
}

MeshRenderer& AddPart(SceneObject& parent, std::string name, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material) {
    return parent.AddChild(std::move(name)).AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

void AddSpoilers(Vexo_Customizer_SpoilerManager& manager, const CarSpec& spec, const CarParts& parts,
                 const Transform& car) {
    const CarDimensions& size = spec.dimensions;
    const float tail = size.TailZ();
    const float deck = TopOf(NearPaint(parts), car, tail, tail + 0.35f);
    const auto add = [&](const char* name, const MeshBuilder& blade, const MeshBuilder& stays) {
        SceneObject& variant = manager.Object().AddChild(name);
        MeshRenderer& body = AddPart(variant, "Blade", blade.ToMesh(), Material::Lit(Color::Gray, 0.8f, 0.2f));
        if (!stays.IsEmpty()) {
            AddPart(variant, "Stays", stays.ToMesh(), CarMaterials::Trim());
        }
        auto& spoiler = variant.AddComponent<Vexo_Customizer_Spoiler>();
        spoiler.bodyRenderer = &body;
        spoiler.index = 0;
        manager.spoilers.emplace_back(&spoiler);
        // Each variant starts switched off, after the manager has its reference; its place in the
        // list is the order of the add calls, Ducktail 0 and Wing 1.
        variant.SetActive(false);
    };
    MeshBuilder lip;
    // The box's centre lies half its 6 cm height above the deck, so it rests on it.
    lip.Box({0.0f, deck + 0.03f, tail + 0.16f}, {size.width * 0.82f, 0.06f, 0.2f});
    add("Ducktail", lip, {});
    MeshBuilder wing;
    MeshBuilder stays;
    const float height = deck + 0.3f;
    wing.Box({0.0f, height, tail + 0.22f}, {size.width * 0.9f, 0.035f, 0.3f});
    // End plates sit at the ends of the wing: at 1.8 m of width it is 1.62 m long and they are at
    // 0.81 m on either side. The stays fill the height from deck to wing exactly, centred between
    // the two.
    for (const float side : {-1.0f, 1.0f}) {
        wing.Box({side * size.width * 0.45f, height - 0.05f, tail + 0.22f}, {0.02f, 0.16f, 0.34f});
        stays.Box({side * size.width * 0.3f, (deck + height) / 2.0f, tail + 0.26f}, {0.04f, height - deck, 0.08f});
    }
    add("Wing", wing, stays);
}

void AddSirens(Vexo_Customizer_SirenManager& manager, const CarSpec& spec, const CarParts& parts,
               const Transform& car) {
    const CarDimensions& size = spec.dimensions;
    // Over the middle of the roof, found as the highest part of the paint.
    const float roofZ = -size.wheelbase * 0.12f;
    // A wheelbase of 2.6 m puts roofZ at about -0.31, and the search covers 20 cm ahead of and
    // behind it.
    const float roof = TopOf(NearPaint(parts), car, roofZ - 0.2f, roofZ + 0.2f);
    const auto lamp = [](Color color) {
        auto material = Material::Lit(color.Shaded(0.4f), 0.8f);
        material->SetColor("_EmissionColor", color);
        return material;
    };
    const auto add = [&](const char* name, const std::function<void(SceneObject&)>& build) {
        SceneObject& variant = manager.Object().AddChild(name);
        build(variant);
        manager.sirens.emplace_back(&variant.AddComponent<Vexo_Customizer_Siren>());
        variant.SetActive(false);
    };
    add("Light Bar", [&](SceneObject& variant) {
        // Capped at 0.5 m a side: a car 1.8 m wide would get 0.54 and is cut to 0.5, one of 1.5 m
        // gets 0.45.
        const float half = std::min(0.5f, size.width * 0.3f);
        MeshBuilder base;
        base.Box({0.0f, roof + 0.03f, roofZ}, {half * 2.0f + 0.06f, 0.05f, 0.26f});
        AddPart(variant, "Base", base.ToMesh(), CarMaterials::Trim());
        MeshBuilder red;
        MeshBuilder blue;
        // The lamps meet at the centre line and start 5 cm above the roof, 5 mm below the base's
        // top, so no gap shows.
        red.Box({-half / 2.0f, roof + 0.09f, roofZ}, {half, 0.08f, 0.22f});
        blue.Box({half / 2.0f, roof + 0.09f, roofZ}, {half, 0.08f, 0.22f});
        AddPart(variant, "Red", red.ToMesh(), lamp(Color::Hex(0xFF2A2A)));
        AddPart(variant, "Blue", blue.ToMesh(), lamp(Color::Hex(0x2A6BFF)));
    });
    add("Beacon", [&](SceneObject& variant) {
        MeshRenderer& dome = variant.AddChild("Dome").AddComponent<MeshRenderer>(
            std::make_shared<Mesh>(Mesh::Sphere(0.09f, 16)), lamp(Color::Hex(0xFFA51F)));
        dome.GetTransform().SetLocalPosition({-size.width * 0.18f, roof + 0.06f, roofZ});
    });
}

void AddDecals(Vexo_Customizer_DecalManager& manager, const CarSpec& spec, const CarParts& parts,
               const Transform& car) {
    const CarDimensions& size = spec.dimensions;
    const std::vector<Ref<MeshRenderer>> paint = NearPaint(parts);
    const float bonnetZ = size.NoseZ() - size.frontOverhang * 0.5f - 0.45f;
    const float doorY = size.groundClearance + (size.height - size.groundClearance) * 0.3f;
    const float doorSize = std::min(0.75f, size.wheelbase * 0.3f);
    // Each looks along its local +z; its picture's up is its local +y.
    const Projector places[] = {
        {{0.0f, size.height, bonnetZ}, math::LookRotation(math::Down, math::Forward), {0.8f, 0.8f, size.height * 1.2f}},
        {{0.0f, size.height * 0.5f, size.TailZ() - 0.2f},
         math::LookRotation(math::Forward, math::Up),
         {0.55f, 0.55f, 1.6f}},
        {{-size.width * 0.5f - 0.1f, doorY, 0.0f},
         math::LookRotation(math::Right, math::Up),
         {doorSize, doorSize, 0.8f}},
        {{size.width * 0.5f + 0.1f, doorY, 0.0f},
         math::LookRotation(math::Left, math::Up),
         {doorSize, doorSize, 0.8f}}};
    // places, slots and names run in step: front, back, left, right. The side boxes are 0.8 m deep
    // and centred 0.1 m outside the body, so they reach 0.3 m into it, well short of the far door.
    Ref<Vexo_Customizer_Decal>* slots[] = {&manager.decalFront, &manager.decalBack, &manager.decalLeft,
                                           &manager.decalRight};
    const char* names[] = {"Decal Front", "Decal Back", "Decal Left", "Decal Right"};
    for (int i = 0; i < 4; ++i) {
        SceneObject& slot = manager.Object().AddChild(names[i]);
        // The mesh is in the car's space and fits because the slot and its child keep the
        // manager's origin. It starts out with the clear material, which the manager's set-up has
        // already provided.
        MeshRenderer& projection = AddPart(slot, "Projection", Project(paint, car, places[i]), manager.decal_Null);
        projection.shadows = Shadows::Off;
        *slots[i] = &slot.AddComponent<Vexo_Customizer_Decal>();
        slot.SetActive(false);
    }
}

void AddNeon(Vexo_Customizer_NeonManager& manager, const CarSpec& spec) {
    const CarDimensions& size = spec.dimensions;
    SceneObject& neon = manager.Object().AddChild("Neon");
    MeshRenderer& glow = AddPart(
        neon, "Glow", std::make_shared<Mesh>(Mesh::Plane({size.width + 1.5f, size.length + 0.7f})), manager.neon_Null);
    // Overhangs may differ, so the glow is centred between nose and tail: 2.1 and -2.3 give -0.1.
    // The 2 cm keep it off the ground's surface.
    glow.GetTransform().SetLocalPosition({0.0f, 0.02f, (size.NoseZ() + size.TailZ()) / 2.0f});
    glow.shadows = Shadows::Off;
    glow.drawDistance = 120.0f;
    neon.AddComponent<Vexo_Customizer_Neon>();
}

} // namespace

const PackageCustomizerLooks& PackageCustomizerLooks::Get() {
    // Built on the first request and kept under this key; the reference handed out relies on
    // Resources holding the entry.
    return *Resources::Shared<PackageCustomizerLooks>(
        "Package Customizer/Looks", [] { return std::make_shared<PackageCustomizerLooks>(MakeLooks()); });
}

void RegisterPackageCustomizerAssets() {
    Resources::Register<Vexo_ChangableWheels>(Vexo_ChangableWheels::ResourcePath, [] {
        auto catalogue = std::make_shared<Vexo_ChangableWheels>();
        const auto rims = RimDesigns();
        const auto cars = CarCatalog::All();
        // Goes round the cars again when there are more rims: with five cars, rim 6 is fitted to
        // car 1. The catalogue keeps the order of RimDesigns.
        for (std::size_t i = 0; i < rims.size(); ++i) {
            catalogue->wheels.push_back({CatalogueWheel(rims[i], cars[i % cars.size()])});
        }
        return catalogue;
    });
    Resources::Register<Vexo_CustomizationSetups>(Vexo_CustomizationSetups::ResourcePath, [] {
        return std::make_shared<Vexo_CustomizationSetups>(MakeSetups());
    });
}

void AddPackageCustomizer(SceneObject& root, const CarSpec& spec, const CarParts& parts) {
    // Has to come before Instance, which looks the set-ups up among the registered assets. It is
    // repeated for each car.
    RegisterPackageCustomizerAssets();
    const Vexo_CustomizationSetups& setups = *Vexo_CustomizationSetups::Instance();
    const auto place = [&root](const std::shared_ptr<ObjectTemplate>& setup,
                               SceneObject* parent = nullptr) -> SceneObject& {
        // No parent given means the car's root. The reset to the origin matters, since the
        // spoilers, sirens and decals are built in the car's coordinates.
        SceneObject& manager = setup->Instantiate({.parent = parent ? parent : &root});
        manager.GetTransform().SetLocalPosition({});
        manager.GetTransform().SetLocalRotation(math::Identity);
        return manager;
    };
    const Transform& car = root.GetTransform();
    root.AddComponent<Vexo_Customizer>().saveFileName = root.Name();
    // Setup puts the manager on the template's root, so the GetComponent calls here find it.
    AddPaint(*place(setups.paints).GetComponent<Vexo_Customizer_PaintManager>(), parts);
    place(setups.wheels);
    place(setups.upgrades);
    AddSpoilers(*place(setups.spoilers).GetComponent<Vexo_Customizer_SpoilerManager>(), spec, parts, car);
    AddSirens(*place(setups.sirens).GetComponent<Vexo_Customizer_SirenManager>(), spec, parts, car);
    place(setups.customization);
    AddDecals(*place(setups.decals).GetComponent<Vexo_Customizer_DecalManager>(), spec, parts, car);
    // Beside the car's own glow, so that the ground keeps it level.
    AddNeon(*place(setups.neons, parts.groundDecals.Get()).GetComponent<Vexo_Customizer_NeonManager>(), spec);
}

} // namespace tolvane
