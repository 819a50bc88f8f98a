#include "content/effects/CoinModel.h"

#include "content/GameLayers.h"
#include "content/effects/EffectMaterials.h"
#include "content/effects/GroundGlow.h"
#include "content/modelling/ImagePainter.h"
#include "content/modelling/MeshBuilder.h"
#include "content/screens/Kit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Resources.h"
#include "gameplay/gold/BillboardToCamera.h"
#include "gameplay/gold/Gold.h"
#include "gameplay/scenery/ParticlesToCoin.h"
#include "gameplay/scenery/ShrinkOnTrigger.h"
#include "ui/widgets/TimerTextWidget.h"

#include <array>
#include <span>
#include <vector>

namespace tolvane::CoinModel {
namespace {

using namespace kit;

constexpr Color Warm = Color::Hex(0xFFB21C);
constexpr float GhostHeight = 0.8f; // m, of the coin that stands in while the real one is away
constexpr float GhostScale = 0.6f;
// Sparks are drawn four times as bright as their colour, so these come out gold, not white.
constexpr Color SparkGold{0.3f, 0.2f, 0.03f};
constexpr Color SparkPale{0.34f, 0.27f, 0.08f};

// The coin

/// Five points, as the stamp on the HUD's coins.
std::vector<Vec2> Star(float outer, float inner) {
    std::vector<Vec2> outline;
    for (int i = 0; i < 10; ++i) {
        const float angle = math::Pi / 2.0f + static_cast<float>(i) * math::Pi / 5.0f;
        const float radius = i % 2 == 0 ? outer : inner;
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return outline;
}

/// A coin's profile from the centre of its underside out to its edge, and back over the top face, which mirrors it.
std::vector<Vec2> BothFaces(std::span<const Vec2> underside) {
    std::vector<Vec2> profile(underside.begin(), underside.end());
    for (auto point = underside.rbegin(); point != underside.rend(); ++point) {
        profile.push_back({point->x, -point->y});
    }
    return profile;
}

/// Stands on its edge, faces along z: the profile turned about the coin's axis on that many segments, with a star
/// stamped on each side.
std::shared_ptr<Mesh> BuildCoin(std::span<const Vec2> profile, int segments) {
    MeshBuilder coin;
    {
        const auto standing = coin.At(math::Zero, {90.0f, 0.0f, 0.0f});
        coin.Lathe(profile, segments, 35.0f);
    }
    const std::vector<Vec2> star = Star(0.34f * Radius, 0.15f * Radius);
    for (const float turn : {0.0f, 180.0f}) {
        const auto side = coin.At(math::Zero, {0.0f, turn, 0.0f});
        coin.Extrude(star, 0.045f, 0.085f, 30.0f);
    }
    return coin.ToMesh();
}

/// A raised rim, a sunken field and a boss.
std::shared_ptr<Mesh> CoinMesh() {
    return Resources::Shared<Mesh>("Gold/Coin", [] {
        constexpr float R = Radius;
        const std::array<Vec2, 7> underside{{{0.0f, -0.060f},
                                             {0.40f * R, -0.060f},
                                             {0.44f * R, -0.042f},
                                             {0.80f * R, -0.042f},
                                             {0.84f * R, -0.078f},
                                             {0.96f * R, -0.078f},
                                             {R, -0.045f}}};
        const std::vector<Vec2> profile = BothFaces(underside);
        return BuildCoin(profile, 32);
    });
}

/// What a coin shows from afar, where it covers a few dozen pixels: the raised rim and the stars, without the steps of
/// the field, on half the segments. A third of the triangles, and a street holds a dozen coins in view.
constexpr float CoarseFrom = 40.0f; // m

std::shared_ptr<Mesh> CoarseCoinMesh() {
    return Resources::Shared<Mesh>("Gold/Coin/Coarse", [] {
        constexpr float R = Radius;
        const std::array<Vec2, 4> underside{
            {{0.0f, -0.050f}, {0.80f * R, -0.042f}, {0.84f * R, -0.078f}, {R, -0.045f}}};
        const std::vector<Vec2> profile = BothFaces(underside);
        return BuildCoin(profile, 16);
    });
}

/// Polished, with a little light of its own so that it reads in the shade of the towers.
std::shared_ptr<Material> CoinMaterial() {
    return Resources::Shared<Material>("Gold/CoinMaterial", [] {
        auto gold = Material::Lit(Color::Hex(0xFFC43A), 0.82f, 1.0f);
        gold->SetColor("_Color", Color::White); // the coin dims its alpha while it is away
        gold->SetColor("_EmissionColor", Color::Hex(0x5A3A00));
        return gold;
    });
}

// Light around it

/// Bright in the middle, gone at the edge: added over what lies behind it.
std::shared_ptr<Texture> SoftDisc() {
    return Resources::Shared<Texture>("Gold/SoftDisc", [] {
        constexpr int Size = 64;
        ImagePainter image(Size, Size);
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const Vec2 point = (Vec2(x, y) + 0.5f) / static_cast<float>(Size) * 2.0f - 1.0f;
                const float fade = math::SmoothStep(1.0f, 0.0f, glm::length(point));
                image.SetPixel(x, y, Color::White.WithAlpha(fade * fade));
            }
        }
        return image.ToTexture();
    });
}

/// Faces -z, where the billboard puts the camera.
std::shared_ptr<Mesh> Halo(float size) {
    return Resources::Shared<Mesh>("Gold/Halo", [&] {
        MeshBuilder quad;
        const float h = size / 2.0f;
        quad.Quad({-h, -h, 0.0f}, {-h, h, 0.0f}, {h, h, 0.0f}, {h, -h, 0.0f});
        return quad.ToMesh();
    });
}

std::shared_ptr<Material> Additive(std::string_view path, const Color& color, std::shared_ptr<Texture> texture,
                                   bool decal = false) {
    return Resources::Shared<Material>(path, [&] {
        auto glow = Material::Unlit(color, Blend::Additive, std::move(texture));
        glow->twoSided = true;
        glow->decal = decal;
        return glow;
    });
}

MeshRenderer& AddGlowRenderer(SceneObject& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto& renderer = object.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    renderer.shadows = Shadows::Off;
    return renderer;
}

void AddGlow(SceneObject& coin, Gold& gold) {
    SceneObject& glow = coin.AddChild("Glow");
    gold.glowObject = glow;

    SceneObject& halo = glow.AddChild("Halo", {0.0f, Height, 0.0f});
    AddGlowRenderer(halo, Halo(3.4f), Additive("Gold/HaloMaterial", Warm.Shaded(0.7f), SoftDisc()));
    halo.AddComponent<BillboardToCamera>();

    const std::shared_ptr<Texture> ring = GroundGlow::RingTexture("Gold/Ring", {});
    AddGlowRenderer(glow.AddChild("Ring"), GroundGlow::RingAndShaft("Gold/RingAndBeam", {}),
                    Additive("Gold/RingMaterial", Warm, ring, true));
}

// Particles

void AddSparkles(SceneObject& coin, Gold& gold) {
    SceneObject& object = coin.AddChild("Sparkles", {0.0f, 0.2f, 0.0f}, math::Euler(-90.0f, 0.0f, 0.0f));
    auto& sparkles = object.AddComponent<ParticleSystem>();
    sparkles.materials = {EffectMaterials::Spark()};
    sparkles.maxParticles = 24;
    sparkles.emission.rate = 7.0f;
    sparkles.shape = {.radius = 1.0f, .angle = 8.0f};
    sparkles.startLifetime = {1.2f, 2.0f};
    sparkles.startSpeed = {0.6f, 1.3f};
    sparkles.startSize = {0.05f, 0.12f};
    sparkles.startColor = {SparkGold, SparkPale};
    sparkles.alphaOverLife = Curve{{{0.0f, 0.0f}, {0.2f, 1.0f}, {1.0f, 0.0f}}};
    sparkles.drawDistance = 60.0f;
    gold.particleIdle = object;
}

/// Thrown all round when the coin is taken; the particles then fly to the gold counter.
void AddBurst(SceneObject& coin, Gold& gold) {
    SceneObject& object = coin.AddChild("Burst", {0.0f, Height, 0.0f});
    auto& burst = object.AddComponent<ParticleSystem>();
    burst.materials = {EffectMaterials::Spark()};
    burst.playOnEnable = false;
    burst.looping = false;
    burst.duration = 0.1f;
    burst.maxParticles = 48;
    burst.emission = {.enabled = true, .rate = 0.0f, .burst = 36};
    burst.shape = {.radius = 0.4f, .angle = 180.0f};
    burst.startLifetime = {2.6f, 3.2f};
    burst.startSpeed = {3.0f, 7.5f};
    burst.startSize = {0.14f, 0.3f};
    burst.startColor = {SparkGold, SparkPale};
    burst.drag = 2.2f;
    burst.gravity = 0.15f;
    burst.alphaOverLife = Curve{{{0.0f, 1.0f}, {0.85f, 1.0f}, {1.0f, 0.0f}}};
    burst.sizeOverLife = Curve{{{0.0f, 1.0f}, {0.4f, 0.8f}, {1.0f, 0.45f}}};
    burst.shadows = Shadows::Off;

    object.AddComponent<ParticlesToCoin>();
    auto& effect = object.AddComponent<ShrinkOnTrigger>();
    effect.particles = burst;
    gold.collectVfx = effect;
}

// The countdown while it is away

void AddCountdown(SceneObject& coin, Gold& gold) {
    constexpr Vec2 CanvasSize{300.0f, 96.0f};
    SceneObject& object = coin.AddChild("Countdown", {0.0f, GhostHeight + GhostScale * Radius + 0.4f, 0.0f});
    const Node<Canvas> canvas = WorldCanvas(object, CanvasSize, 1.5f);
    object.AddComponent<BillboardToCamera>().lockYAxis = true;

    const Box board(object);
    const auto pill = board.Panel("timerBG").Radius(BoxLook::Round).Size(CanvasSize.x, CanvasSize.y);
    const auto row = pill.Row("Row", 12.0f);
    row.Icon("Clock", "timer-sand", 46.0f).Tint(theme::Gold);
    const auto text = row.Text("timerWidget", "30:00", Role::Number).FontSize(46.0f);

    auto& timer = text.Object().AddComponent<TimerTextWidget>();
    timer.textLabel = text;
    gold.timerWidget = timer;
    gold.timerBG = pill;
    gold.timerCanvasGroup = canvas.With<FadeGroup>();
    object.SetActive(false);
}

void Build(SceneObject& root) {
    auto& pickup = root.AddComponent<SphereCollider>();
    pickup.center = {0.0f, Height, 0.0f};
    pickup.radius = PickupRadius;
    Gold& gold = root.AddComponent<Gold>();

    SceneObject& spin = root.AddChild("Coin", {0.0f, Height, 0.0f});
    MeshRenderer& coin = spin.AddComponent<MeshRenderer>(CoinMesh(), CoinMaterial());
    coin.shadows = Shadows::Off; // the ring grounds it
    coin.coarseMesh = CoarseCoinMesh();
    coin.coarseFrom = CoarseFrom;
    gold.activeVisual = spin;

    // Smaller and lower, so that the camera, which follows the car through the coin, passes over it.
    SceneObject& ghost = root.AddChild("Ghost", {0.0f, GhostHeight, 0.0f});
    ghost.GetTransform().SetLocalScale(Vec3(GhostScale));
    auto& faded = ghost.AddComponent<MeshRenderer>(CoinMesh(), CoinMaterial());
    faded.shadows = Shadows::Off;
    ghost.AddComponent<BillboardToCamera>().lockYAxis = true;
    ghost.SetActive(false);
    gold.passiveVisual = ghost;
    gold.coinRenderers = {faded};
    gold.passiveAlpha = 0.45f;

    AddGlow(root, gold);
    AddSparkles(root, gold);
    AddBurst(root, gold);
    AddCountdown(root, gold);
    root.SetLayerRecursively(GameLayers::Coin);
}

} // namespace

std::shared_ptr<ObjectTemplate> Template() {
    return ObjectTemplate::Create("Gold", Build);
}

} // namespace tolvane::CoinModel
