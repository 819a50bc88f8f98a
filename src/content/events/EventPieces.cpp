/*
 * Builds each event piece as a template: a mesh drawn with `MeshBuilder`, a material, a
 * `LevelObject` with its role and, where needed, a collider. The public functions pass `Make` a
 * builder that calls the mesh, `Trigger` and `Piece` helpers, after which `Make` sets the layer on
 * the whole tree. Materials, meshes and templates are all requested from `Resources::Shared` by
 * name, so a name has to stand for one content. `Register` hands over a function that gathers the
 * templates into the palette.
 */
#include "content/events/EventPieces.h"

#include "content/GameLayers.h"
#include "content/city/art/Palette.h"
#include "content/modelling/MeshBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HullCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Resources.h"
#include "gameplay/events/EventLevelContainer.h"
#include "gameplay/events/LevelObject.h"

namespace tolvane::EventPieces {
namespace {

constexpr Color Gold = Color::Hex(0xFBC30C);
constexpr Color Ink = Color::Hex(0x17130A);
constexpr Color Cyan = Color::Hex(0x4BDDEC);
constexpr Color ConeOrange = Color::Hex(0xFF7A1C);
constexpr float PostHeight = 5.2f;
constexpr float BannerHeight = 1.3f;
constexpr float StartGateAhead = 7.0f; // m from where the car waits

std::shared_ptr<Material> Painted() {
    return Resources::Shared<Material>("Events/Painted", [] { return Material::Lit(Color::White, 0.35f); });
}

/// Lit by nothing but itself, so that the way to go reads from afar and in the shade.
std::shared_ptr<Material> Glowing() {
    return Resources::Shared<Material>("Events/Glowing", [] {
        auto glow = Material::Unlit(Color::White);
        glow->twoSided = true;
        return glow;
    });
}

/// A band of squares across (x from -width/2), `rows` high, facing both ways.
void Checkers(MeshBuilder& pen, float width, float bottom, float height, int rows) {
    // The rows set the size of a square, which is then stretched a little so that whole columns
    // fill the width. The finish banner, 13.4 wide and 1.3 high in 3 rows, has squares of 0.433,
    // so 30.9 rounds to 31 columns of 0.432. A width under half a square rounds to 0 columns and
    // draws nothing.
    const float size = height / static_cast<float>(rows);
    const int columns = static_cast<int>(std::round(width / size));
    const float cell = width / static_cast<float>(columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            pen.SetColor((row + column) % 2 == 0 ? Color::White : Ink);
            const float x = -0.5f * width + cell * static_cast<float>(column);
            const float y = bottom + size * static_cast<float>(row);
            pen.Box({x + 0.5f * cell, y + 0.5f * size, 0.0f}, {cell, size, 0.12f});
        }
    }
}

/// Two posts and a banner: the start gate in gold, the finish arch chequered.
std::shared_ptr<Mesh> GateMesh(bool finish) {
    // Each gate needs a name of its own, since `finish` changes what the builder makes.
    return Resources::Shared<Mesh>(finish ? "Events/FinishArch" : "Events/StartGate", [finish] {
        MeshBuilder pen;
        const float half = 0.5f * GateWidth;
        for (const float side : {-1.0f, 1.0f}) {
            pen.SetColor(palette::Iron);
            pen.BevelledBox({side * half, 0.2f, 0.0f}, {1.1f, 0.4f, 1.1f}, 0.08f);
            pen.SetColor(finish ? Color::White : Gold);
            pen.BevelledBox({side * half, 0.5f * PostHeight, 0.0f}, {0.55f, PostHeight, 0.55f}, 0.1f);
            pen.SetColor(palette::Coral);
            pen.Box({side * half, PostHeight - 0.25f, 0.0f}, {0.62f, 0.5f, 0.62f});
        }
        // The banner hangs from 5.1 m down to 3.8 m, clear of the finish trigger, whose top is at
        // 3.2 m.
        const float bottom = PostHeight - BannerHeight - 0.1f;
        if (finish) {
            Checkers(pen, GateWidth - 0.6f, bottom, BannerHeight, 3);
        } else {
            pen.SetColor(Ink);
            pen.Box({0.0f, bottom + 0.5f * BannerHeight, 0.0f}, {GateWidth - 0.6f, BannerHeight, 0.14f});
            pen.SetColor(Gold);
            for (const float y : {bottom + 0.08f, bottom + BannerHeight - 0.08f}) {
                pen.Box({0.0f, y, 0.0f}, {GateWidth - 0.6f, 0.16f, 0.2f});
            }
            // Chevrons that point the way, on both faces.
            for (int i = -2; i <= 2; ++i) {
                const float x = 1.6f * static_cast<float>(i);
                const float y = bottom + 0.5f * BannerHeight;
                // The banner's faces lie at 0.07, so the chevrons stand 0.02 in front of them; in
                // the same plane they would flicker.
                for (const float face : {-0.09f, 0.09f}) {
                    pen.Triangle({x - 0.45f, y + 0.35f, face}, {x + 0.35f, y, face}, {x - 0.45f, y - 0.35f, face});
                    // The same triangle wound the other way, so that it shows from both sides even
                    // where back faces are culled.
                    pen.Triangle({x - 0.45f, y - 0.35f, face}, {x + 0.35f, y, face}, {x - 0.45f, y + 0.35f, face});
                }
            }
        }
        return pen.ToMesh();
    });
}

/// A hoop over the way, glowing cyan with a gold rim.
std::shared_ptr<Mesh> RingMesh() {
    return Resources::Shared<Mesh>("Events/Checkpoint", [] {
        MeshBuilder pen;
        constexpr int Segments = 28;
        constexpr float Radius = 5.4f;
        constexpr float Lift = 0.6f;
        std::vector<Vec3> path;
        // One point more than there are segments, so that the arc comes down to both feet: i = 0
        // lies at x = 5.4 and i = 28 at x = -5.4, both at the height of `Lift`, and i = 14 is the
        // top at 6 m.
        for (int i = 0; i <= Segments; ++i) {
            const float angle = math::Pi * static_cast<float>(i) / Segments; // the upper half
            path.emplace_back(Radius * std::cos(angle), Lift + Radius * std::sin(angle), 0.0f);
        }
        pen.SetColor(Cyan);
        pen.Tube(path, 0.16f, 8);
        pen.SetColor(Gold);
        for (const float side : {-1.0f, 1.0f}) {
            pen.Cylinder({side * Radius, 0.0f, 0.0f}, {side * Radius, Lift + 0.1f, 0.0f}, 0.24f, 10);
        }
        return pen.ToMesh();
    });
}

std::shared_ptr<Mesh> ConeMesh() {
    return Resources::Shared<Mesh>("Events/Cone", [] {
        MeshBuilder pen;
        pen.SetColor(palette::Iron);
        pen.Box({0.0f, 0.03f, 0.0f}, {0.56f, 0.06f, 0.56f});
        pen.SetColor(ConeOrange);
        // Each section starts at the height and radius where the one below ends, 0.17 at 0.32 m
        // and 0.125 at 0.46 m. Change both sides of a joint together, or a step appears.
        pen.Cone({0.0f, 0.06f, 0.0f}, {0.0f, 0.32f, 0.0f}, 0.24f, 0.17f, 14, false);
        pen.SetColor(Color::White);
        pen.Cone({0.0f, 0.32f, 0.0f}, {0.0f, 0.46f, 0.0f}, 0.17f, 0.125f, 14, false);
        pen.SetColor(ConeOrange);
        pen.Cone({0.0f, 0.46f, 0.0f}, {0.0f, 0.75f, 0.0f}, 0.125f, 0.03f, 14, true);
        return pen.ToMesh();
    });
}

/// A water-filled block with red and white stripes.
std::shared_ptr<Mesh> BarrierMesh() {
    return Resources::Shared<Mesh>("Events/Barrier", [] {
        MeshBuilder pen;
        constexpr int Stripes = 6;
        const float stripe = BarrierWidth / Stripes;
        for (int i = 0; i < Stripes; ++i) {
            pen.SetColor(i % 2 == 0 ? palette::Coral : Color::White);
            // The centres of the stripes: 3 m in 6 stripes makes each 0.5 wide, from -1.25 to
            // 1.25, so that the block is as wide as its trigger.
            const float x = -0.5f * BarrierWidth + stripe * (static_cast<float>(i) + 0.5f);
            pen.BevelledBox({x, 0.5f, 0.0f}, {stripe, 0.9f, 0.6f}, 0.04f);
        }
        pen.SetColor(palette::Iron);
        pen.Box({0.0f, 0.03f, 0.0f}, {BarrierWidth + 0.1f, 0.06f, 0.8f});
        return pen.ToMesh();
    });
}

/// (along, height) of the deck: straight, so that the hull is its exact collider.
std::array<Vec3, 6> RampCorners() {
    // `RampMesh` picks corners by index, so keep the order: 0 and 1 are the low edge, 2 and 3 the
    // ground under the lip, 4 and 5 the lip, each pair with -X first. The deck climbs 2.4 m over
    // 11 m of Z, about 12 degrees.
    const float half = 0.5f * RampWidth;
    return {{{-half, 0.0f, 0.0f},
             {half, 0.0f, 0.0f},
             {-half, 0.0f, RampLength},
             {half, 0.0f, RampLength},
             {-half, RampHeight, RampLength},
             {half, RampHeight, RampLength}}};
}

std::shared_ptr<Mesh> RampMesh() {
    return Resources::Shared<Mesh>("Events/Ramp", [] {
        MeshBuilder pen;
        const auto c = RampCorners();
        constexpr int Bands = 6;
        const float half = 0.5f * RampWidth;
        // The bands divide the deck for colour alone and all lie in its one plane, so they agree
        // with the collider. Band 2 runs from t = 1/3 to 1/2: z from 3.67 to 5.5, height from 0.8
        // to 1.2.
        for (int i = 0; i < Bands; ++i) {
            const float t0 = static_cast<float>(i) / Bands;
            const float t1 = static_cast<float>(i + 1) / Bands;
            const auto at = [&](float x, float t) { return Vec3(x, RampHeight * t, RampLength * t); };
            pen.SetColor(i % 2 == 0 ? palette::Teal : palette::Teal.Shaded(0.9f));
            pen.Quad(at(-half + 0.5f, t0), at(-half + 0.5f, t1), at(half - 0.5f, t1), at(half - 0.5f, t0));
            pen.SetColor(i % 2 == 0 ? Gold : Ink); // the edges, in warning stripes
            pen.Quad(at(-half, t0), at(-half, t1), at(-half + 0.5f, t1), at(-half + 0.5f, t0));
            pen.Quad(at(half - 0.5f, t0), at(half - 0.5f, t1), at(half, t1), at(half, t0));
        }
        pen.SetColor(palette::Coral.Shaded(0.8f));
        pen.Triangle(c[0], c[4], c[2]);
        pen.Triangle(c[1], c[3], c[5]);
        pen.SetColor(palette::Coral);
        pen.Quad(c[2], c[4], c[5], c[3]);
        return pen.ToMesh();
    });
}

// Puts the mesh and the role on the root together. `StartGate` does without it, because its mesh
// belongs on a child ahead of the root.
LevelObject& Piece(SceneObject& root, LevelObjectRole role, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material) {
    root.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    auto& piece = root.AddComponent<LevelObject>();
    piece.role = role;
    return piece;
}

// The box is in the root's space with the ground at y = 0, so one that stands on the ground has
// its centre at half its height.
BoxCollider& Trigger(SceneObject& root, const Vec3& center, const Vec3& size) {
    auto& box = root.AddComponent<BoxCollider>();
    box.center = center;
    box.size = size;
    box.SetTrigger(true);
    return box;
}

std::shared_ptr<ObjectTemplate> Make(std::string_view name, const ObjectTemplate::Builder& build) {
    // Both lambdas hold `build` by reference, so they may only run while this call lasts.
    return Resources::Shared<ObjectTemplate>(std::string("Events/Templates/") + std::string(name), [&] {
        return ObjectTemplate::Create(std::string(name), [&](SceneObject& root) {
            build(root);
            // Comes after `build`, so that the children it adds, such as the start gate's mesh,
            // get the layer too.
            root.SetLayerRecursively(GameLayers::LevelPiece);
        });
    });
}

} // namespace

std::shared_ptr<ObjectTemplate> StartGate() {
    return Make("StartGate", [](SceneObject& root) {
        // The car waits at the root; the gate stands ahead of it, clear of the chase camera, and is driven through.
        root.AddChild("Gate", {0.0f, 0.0f, StartGateAhead}).AddComponent<MeshRenderer>(GateMesh(false), Painted());
        root.AddComponent<LevelObject>().role = LevelObjectRole::Start;
    });
}

// At 60 steps a second, even a point would have to exceed 180 m/s to jump the trigger's 3 m of
// depth.
std::shared_ptr<ObjectTemplate> FinishArch() {
    return Make("FinishArch", [](SceneObject& root) {
        // A trigger on the root, across the whole way, a little deep so that no frame steps over it.
        Trigger(root, {0.0f, 1.6f, 0.0f}, {GateWidth - 1.0f, 3.2f, 3.0f});
        Piece(root, LevelObjectRole::Finish, GateMesh(true), Painted());
    });
}

// The trigger reaches 15 m to either side, while the ring's feet stand at 5.4 m, so a car that
// drives around the ring still meets it. Its top, at 6 m, is level with the ring's.
std::shared_ptr<ObjectTemplate> Checkpoint() {
    return Make("Checkpoint", [](SceneObject& root) {
        // The ring marks the way; its trigger spans an avenue and its pavements, so that no lane slips past it.
        Trigger(root, {0.0f, 3.0f, 0.0f}, {CheckpointWidth, 6.0f, 3.0f});
        Piece(root, LevelObjectRole::Checkpoint, RingMesh(), Glowing());
    });
}

// The trigger is a little narrower than the 0.56 m foot, so a graze of the foot's rim does not
// touch it.
std::shared_ptr<ObjectTemplate> Cone() {
    return Make("Cone", [](SceneObject& root) {
        Trigger(root, {0.0f, 0.4f, 0.0f}, {0.5f, 0.8f, 0.5f});
        Piece(root, LevelObjectRole::Obstacle, ConeMesh(), Painted());
    });
}

std::shared_ptr<ObjectTemplate> Barrier() {
    return Make("Barrier", [](SceneObject& root) {
        Trigger(root, {0.0f, 0.5f, 0.0f}, {BarrierWidth, 1.0f, 0.6f});
        Piece(root, LevelObjectRole::Obstacle, BarrierMesh(), Painted());
    });
}

// The collider and the mesh share the ramp's constants, so a new length, height or width reaches
// both. A change to the form of `RampCorners` must also be made to the bands in `RampMesh`, which
// are computed apart from it.
std::shared_ptr<ObjectTemplate> Ramp() {
    return Make("Ramp", [](SceneObject& root) {
        auto& deck = root.AddComponent<HullCollider>();
        const auto corners = RampCorners();
        deck.points.assign(corners.begin(), corners.end());
        Piece(root, LevelObjectRole::Prop, RampMesh(), Painted());
    });
}

void Register() {
    EventObjectContainer::Register([] {
        // The pieces are requested inside this function, so registering builds none of them before
        // it runs. A new piece has to join the list to be in the palette.
        auto palette = std::make_shared<EventObjectContainer>();
        palette->presets = {StartGate(), FinishArch(), Checkpoint(), Cone(), Barrier(), Ramp()};
        return palette;
    });
}

} // namespace tolvane::EventPieces
