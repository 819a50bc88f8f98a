/*
 * Asks cameras, renderers, levels of detail and particle systems what they would draw, without a
 * window or any pixels. The tests place objects in a scene, change a setting and compare the
 * answer: seen or not, which mesh, which point on the screen, how many particles. The particle
 * tests also let engine time run, and so depend on the order in which frames are run and particles
 * are read.
 */
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/View.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using DrawableTest = EngineTest;

// Each call builds a mesh and a material of its own, so a test may change one cube without
// touching another. The cube is 1 m wide, which the bounds checks rely on.
MeshRenderer& MakeCube() {
    return SceneObject::Create("Cube").AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box(math::One)),
                                                                  Material::Lit());
}

TEST_F(DrawableTest, IsSeenByFrustumLayerAndDistanceWithoutAWindow) {
    MeshRenderer& cube = MakeCube();
    cube.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    EXPECT_FALSE(cube.IsSeen()) << "there is no camera";

    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    // Layer 1 is taken out of the camera's mask, and layer 2 is cut off at 50 m; layer 0 keeps the
    // defaults.
    camera.layerMask = ~Layers::Bit(1);
    camera.layerDistances[2] = 50.0f;
    const struct {
        Vec3 position;
        int layer;
        bool seen;
    } cases[] = {{{0, 0, 10}, 0, true},  {{0, 0, -10}, 0, false}, {{20, 0, 10}, 0, false}, {{0, 0, 1600}, 0, false},
                 {{0, 0, 10}, 1, false}, {{0, 0, 45}, 2, true},   {{35, 0, 45}, 2, false}, {{35, 0, 45}, 0, true}};
    // The place {35, 0, 45} is only 45 m deep but sqrt(35^2 + 45^2) = 57 m from the eye. Layer 2
    // loses it there and layer 0 does not, so a layer's distance is measured straight from the
    // eye, not by depth.
    for (const auto& [position, layer, seen] : cases) {
        cube.GetTransform().SetPosition(position);
        cube.Object().SetLayer(layer);
        EXPECT_EQ(cube.IsSeen(), seen) << position.x << " " << position.z << " on layer " << layer;
    }
}

TEST_F(DrawableTest, ARendererDrawsItsCoarseMeshFromItsDistanceOnWithTheFineBounds) {
    MeshRenderer& cube = MakeCube();
    // Half as wide as the fine mesh, so the width of 1 m expected below can only come from the
    // fine mesh's bounds, even while the coarse one is drawn.
    cube.coarseMesh = std::make_shared<Mesh>(Mesh::Box(Vec3(0.5f)));
    cube.coarseFrom = 20.0f;
    const Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    for (const auto& [distance, coarse] : {std::pair(10.0f, false), std::pair(19.9f, false), std::pair(25.0f, true)}) {
        cube.GetTransform().SetPosition({0.0f, 0.0f, distance});
        EXPECT_EQ(cube.GeometryFor(camera.CurrentView()).mesh, coarse ? cube.coarseMesh.get() : cube.mesh.get())
            << distance;
        EXPECT_NEAR(cube.WorldBounds().Size().x, 1.0f, 1e-5f);
    }
}

// A cell of scenery lies in world space with its origin far off: its nearest point says how near it is. Its static
// shadow is kept while the eye comes nearer, so it is always thrown by the fine mesh.
TEST_F(DrawableTest, ALargeRendererGoesCoarseByItsNearestPointAndThrowsItsStaticShadowFromTheFineMesh) {
    MeshRenderer& cell = MakeCube();
    cell.mesh = std::make_shared<Mesh>(Mesh::Box({90.0f, 10.0f, 90.0f}));
    cell.coarseMesh = std::make_shared<Mesh>(Mesh::Box({80.0f, 8.0f, 80.0f}));
    cell.coarseFrom = 120.0f;
    // Measured from the bounds, an origin at 160 m puts the near side at 115 m, which is still
    // fine, and one at 170 m puts it at 125 m, past the 120 m. Measured from the origin, 160 m
    // would already be coarse.
    cell.coarseFromBounds = true;
    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    // The cell's near side lies 45 m before its origin.
    for (const auto& [origin, coarse] : {std::pair(100.0f, false), std::pair(160.0f, false), std::pair(170.0f, true)}) {
        cell.GetTransform().SetPosition({0.0f, 0.0f, origin});
        for (const bool isStatic : {false, true}) {
            cell.isStatic = isStatic;
            const View view = camera.CurrentView();
            const Mesh* drawn = coarse ? cell.coarseMesh.get() : cell.mesh.get();
            EXPECT_EQ(cell.GeometryFor(view).mesh, drawn) << origin;
            // A moving cell throws its shadow from the mesh that is drawn; a static one keeps to
            // the fine mesh at each distance.
            EXPECT_EQ(cell.CasterGeometryFor(view).mesh, isStatic ? cell.mesh.get() : drawn) << origin;
        }
    }
}

TEST_F(DrawableTest, ALevelOfDetailThrowsItsShadowOnlyWithinItsShadowReach) {
    MeshRenderer& near = MakeCube();
    MeshRenderer& far = MakeCube();
    LodGroup& group = SceneObject::Create("Group").AddComponent<LodGroup>();
    group.levels = {{20.0f, {&near}}, {60.0f, {&far}}};
    group.shadowUntil = 30.0f;
    // Coming back from afar it waits until the reach; going out it holds a little longer.
    const struct {
        float distance;
        bool nearShown;
        bool farThrows;
    } steps[] = {{10, true, true}, {31, false, true}, {35, false, false}, {31, false, false}, {29, false, true}};
    for (const auto& [distance, nearShown, farThrows] : steps) {
        // The group stands at the origin, so z is the eye's distance. The group remembers its last
        // choice, so the order of the steps matters: 31 m throws a shadow on the way out from 10
        // m, but not on the way back from 35 m.
        group.Choose({0.0f, 0.0f, distance});
        EXPECT_EQ(near.detail.shown, nearShown) << distance;
        // The shadow is the coarser level's task even where the finer one is shown, as at 10 m.
        EXPECT_FALSE(near.detail.throwsShadow) << distance;
        EXPECT_EQ(far.detail.throwsShadow, farThrows) << distance;
    }
}

TEST_F(DrawableTest, ALensShiftSlidesThePictureItsPointsAndItsMirrorAlike) {
    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    const Vec3 point{1.0f, 2.0f, 10.0f};
    // Dividing by w gives -1 to 1 across the picture, and halving and adding 0.5 turns that into
    // the 0 to 1 of viewport points. A point in the middle comes out at 0.5.
    const auto onScreen = [](const View& view, const Vec3& at) {
        const Vec4 clip = view.ViewProjection() * Vec4(at, 1.0f);
        return Vec2(clip) / clip.w * 0.5f + 0.5f;
    };
    // Both centred places have to be taken before the shift is set, since they are what the
    // shifted ones are measured against.
    const Vec2 centred = Vec2(camera.WorldToViewport(point));
    const Vec2 centredMirror = onScreen(camera.CurrentView().MirroredAt(0.0f), point);

    // The shift is a fraction of the picture: -0.2 moves each point a fifth of the width to the
    // left, 0.1 a tenth of the height up.
    camera.lensShift = {-0.2f, 0.1f};
    const Vec3 shifted = camera.WorldToViewport(point);
    EXPECT_NEAR(shifted.x, centred.x - 0.2f, 1e-4f);
    EXPECT_NEAR(shifted.y, centred.y + 0.1f, 1e-4f);
    const Vec2 drawn = onScreen(camera.CurrentView(), point);
    EXPECT_NEAR(drawn.x, shifted.x, 1e-4f) << "the picture and the points agree";
    EXPECT_NEAR(drawn.y, shifted.y, 1e-4f);
    // The way back has to take the shift out again, or the point would land beside where it
    // started.
    const Vec3 back = camera.ViewportToWorld(shifted);
    EXPECT_NEAR(glm::distance(back, point), 0.0f, 1e-3f);
    // The mirror's picture, read back turned left to right, moves with the picture.
    const Vec2 mirror = onScreen(camera.CurrentView().MirroredAt(0.0f), point);
    // Turned left to right, a shift of -0.2 shows up as +0.2 in x, while y keeps its sign.
    EXPECT_NEAR(mirror.x, centredMirror.x + 0.2f, 1e-4f);
    EXPECT_NEAR(mirror.y, centredMirror.y + 0.1f, 1e-4f);
}

TEST_F(DrawableTest, ACopyTakesItsOwnMeshAndMaterialOnlyOnce) {
    MeshRenderer& original = MakeCube();
    // The original already has a mesh and a material of its own when it is copied. Were the copy
    // to take over that claim along with the pointers, painting it red would paint the original
    // too.
    original.OwnMesh();
    original.OwnMaterial();
    MeshRenderer& copy = Instantiate(original);

    const Mesh* own = copy.OwnMesh().get();
    copy.OwnMaterial()->SetColor("_BaseColor", Color::Red);
    EXPECT_NE(own, original.mesh.get());
    // A second call returns the same mesh; a fresh copy each time would lose the changes made to
    // the one before.
    EXPECT_EQ(own, copy.OwnMesh().get());
    EXPECT_EQ(copy.OwnMaterial()->GetColor("_BaseColor"), Color::Red);
    EXPECT_EQ(original.SharedMaterial()->GetColor("_BaseColor"), Color::White);
    // There is no fourth material, and asking for one gives null.
    EXPECT_EQ(copy.OwnMaterial(3), nullptr);
}

TEST_F(DrawableTest, ScreenAndWorldPointsConvertBothWays) {
    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.GetTransform().SetPose({{3.0f, 2.0f, 1.0f}, math::Euler(20.0f, 70.0f, 0.0f)});
    // In perspective the rays spread from the eye; in an orthographic view they run parallel and
    // start at different places. The same checks must hold for both.
    for (const bool orthographic : {false, true}) {
        camera.orthographic = orthographic;
        // The third number is the depth in metres, without which a pixel stands for a whole ray.
        const Vec3 screen(900.0f, 100.0f, 5.0f);
        const Vec3 world = camera.ScreenToWorld(screen);
        EXPECT_LT(glm::distance(camera.WorldToScreen(world), screen), 0.01f);

        const Ray ray = camera.ScreenRay(Vec2(screen));
        // The cross product's length grows with the point's distance from the ray, and is zero
        // when the point lies on it.
        EXPECT_LT(glm::length(glm::cross(world - ray.origin, ray.direction)), 0.01f);
    }
}

TEST_F(DrawableTest, ParticlesComeAtTheirRateAndABurstEndsByItself) {
    ParticleSystem& smoke = SceneObject::Create("Smoke").AddComponent<ParticleSystem>();
    smoke.emission.rate = 20.0f;
    smoke.startLifetime = 2.0f;
    RunFor(1.0);
    EXPECT_NEAR(smoke.ParticleCount(), 20, 1);
    smoke.emission.enabled = false;
    // The last particle born lives 2 s more, so all are gone after 2.1 s.
    RunFor(2.1);
    EXPECT_EQ(smoke.ParticleCount(), 0);

    smoke.Stop();
    smoke.looping = false;
    smoke.maxParticles = 30;
    // Assigning a whole new emission also puts back the fields not named here, among them the
    // `enabled` that was switched off above.
    smoke.emission = {.rate = 0.0f, .burst = 50};
    smoke.Play();
    RunFrames();
    // The cap of 30 cuts the burst of 50 short.
    ASSERT_EQ(smoke.ParticleCount(), 30);
    smoke.Particles()[0].remainingLifetime = 0.0f;
    RunFor(1.5);
    EXPECT_EQ(smoke.ParticleCount(), 29);
    EXPECT_TRUE(smoke.IsPlaying());
    // With the 1.5 s before, this passes the lifetime of 2 s. The system plays on while its burst
    // is alive and stops by itself once the last particle is gone.
    RunFor(0.6);
    EXPECT_FALSE(smoke.IsPlaying());
}

/// Drifting particles are moved from frame to frame only when one dies or is born, or when something reads or draws
/// them: then they are just where they would have been.
TEST_F(DrawableTest, DriftingParticlesAreWhereTheyWouldBeWhenRead) {
    ParticleSystem& sparks = SceneObject::Create("Sparks").AddComponent<ParticleSystem>();
    sparks.emission.rate = 10.0f;
    // The spread of lifetimes makes some particles die within the second watched and leaves others
    // to compare at its end.
    sparks.startLifetime = {0.5f, 3.0f};
    sparks.startSpeed = {1.0f, 4.0f};
    sparks.startSpin = 90.0f;
    RunFor(1.0);
    sparks.emission.enabled = false; // so that no new one moves the others on
    // A copy, because the span looks at the system's own particles, which move on.
    const std::vector<Particle> before(sparks.Particles().begin(), sparks.Particles().end());
    const double start = Time::PreciseNow();
    float seconds = 0.0f;
    // Holds `seconds` by reference, so it answers for the moment the loop has reached. The small
    // margin keeps a particle that dies at just this moment from being counted by rounding.
    const auto survives = [&](const Particle& particle) { return particle.remainingLifetime > seconds + 1e-4f; };
    while (seconds < 1.0f) {
        RunFrames();
        seconds = static_cast<float>(Time::PreciseNow() - start);
        EXPECT_EQ(sparks.ParticleCount(), std::ranges::count_if(before, survives)) << "each dies on time";
    }
    ASSERT_GT(std::ranges::count_if(before, survives), 3);

    // Taken before Particles() is read, so the bounds have to bring the particles up to date by
    // themselves.
    const Bounds bounds = sparks.WorldBounds();
    const std::span<Particle> after = sparks.Particles();
    ASSERT_EQ(std::ssize(after), std::ranges::count_if(before, survives));
    auto was = before.begin();
    for (const Particle& particle : after) {
        // The survivors keep their order, so one walk through the old list pairs them: of a, b and
        // c with b dead, the second one found is c.
        was = std::ranges::find_if(was, before.end(), survives);
        EXPECT_NEAR(particle.remainingLifetime, was->remainingLifetime - seconds, 1e-4f);
        EXPECT_LT(glm::distance(particle.position, was->position + was->velocity * seconds), 1e-3f);
        EXPECT_NEAR(particle.rotation, was->rotation + 90.0f * seconds, 1e-2f);
        EXPECT_TRUE(bounds.Contains(particle.position));
        ++was;
    }
}

} // namespace
} // namespace tolvane
