/*
 * Draws small offscreen frames of simple scenes and checks the pixels where known points of the
 * world should appear, or the renderer's own counts. The fixture holds the window, a camera and a
 * root for the objects; a test places things, calls Draw to run the engine, render and read the
 * picture, and then asks Seen for the colour at a point. Shadows are judged against sunlit ground
 * in the same picture. Other tests follow textures, meshes and shaders as they are uploaded,
 * released and brought back.
 */
#include "engine/core/FrameWork.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occluder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Screen.h"
#include "engine/render/StaticMerge.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineTest.h"

#include <fstream>
#include <thread>

namespace tolvane {
namespace {

/// Draws real frames, small and offscreen, and reads pixels where known points of the world should be.
class RendererTest : public EngineTest {
protected:
    RendererTest() {
        RenderQuality::Current()->shadowResolution = 256;
        // The members are built before this body runs, so the camera is already there to be moved.
        LookFrom({0.0f, 12.0f, -12.0f}, {});
    }
    // The screen's size is set through a static call and outlasts the test, so it is put back for
    // those that run later.
    ~RendererTest() override { Screen::SetSize({1280, 720}); }

    void LookFrom(const Vec3& eye, const Vec3& target) {
        camera.GetTransform().SetPosition(eye);
        camera.GetTransform().LookAt(target);
    }

    // Without a mesh the object takes the shared cube of 2 m, and sharing it is what lets repeats
    // be drawn together. The position is in the root's space: with the root scaled to 0.125, x = 6
    // lies at 0.75 in the world.
    MeshRenderer& Put(const Vec3& position, std::shared_ptr<Material> material, std::shared_ptr<Mesh> mesh = nullptr) {
        return root.AddChild("Thing", position).AddComponent<MeshRenderer>(mesh ? mesh : cube, std::move(material));
    }

    MeshRenderer& PutGround(std::shared_ptr<Material> material = Material::Lit(Color::Gray)) {
        MeshRenderer& ground = Put({}, std::move(material), std::make_shared<Mesh>(Mesh::Plane({4000.0f, 4000.0f})));
        // The ground receives shadows but throws none.
        ground.shadows = Shadows::Off;
        return ground;
    }

    // Runs the engine first, so that changes made by the test reach the scene before it is drawn.
    // The picture is replaced at each call, so a colour needed later has to be kept by the caller.
    const DrawStats& Draw() {
        RunFrames();
        host->Draw();
        picture = host->GetRenderer().ReadScreen();
        return host->GetRenderer().Stats();
    }

    // Looks the point up with the camera as it stands now, so the camera must not have moved since
    // the last Draw. It gives the colour of whatever is in front at that pixel, and the point has
    // to lie within the picture.
    Color Seen(const Vec3& point) const {
        const Vec3 pixel = camera.WorldToScreen(point);
        return picture.At(math::FloorToInt(pixel.x), math::FloorToInt(pixel.y));
    }

    static Vec3 ShadowOf(const Vec3& point) {
        const Vec3 toSun = Environment::Current().ToSun();
        // Follows the sunbeam through the point down to y = 0. With the sun towards (0.6, 0.8, 0),
        // a point 2 m up goes 2 / 0.8 = 2.5 steps and its shadow falls 1.5 m to the side. The sun
        // has to be above the horizon.
        return point - toSun * (point.y / toSun.y);
    }

    static constexpr IVec2 Size{256, 192};
    // Optional, so that a test can close the window and open another while the scene lives on.
    std::optional<Host> host{Host::Options{.size = Size, .offscreen = true}};
    SceneObject& root = SceneObject::Create("Root");
    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    std::shared_ptr<Mesh> cube = std::make_shared<Mesh>(Mesh::Box(Vec3(2.0f)));
    Image picture;
};

MATCHER_P(Shows, color, "") {
    *result_listener << arg.ToHex();
    // Compares red, green and blue and leaves alpha out. A single channel may be off by just under
    // 0.1, some 25 steps of 255.
    return glm::distance(Vec3(arg.ToVec4()), Vec3(color.ToVec4())) < 0.1f;
}

TEST_F(RendererTest, ThingsAppearWhereTheCameraProjectsThemAtAnyRenderScale) {
    Put({-5.0f, 0.0f, 0.0f}, Material::Unlit(Color::Red));
    // A scale of -1 turns the order of each triangle's corners round, so the cube's outer faces
    // would be taken for back faces if the renderer did not allow for it.
    Put({5.0f, 0.0f, 4.0f}, Material::Unlit(Color::Green)).GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    Put({5.0f, -3.0f, 8.0f}, Material::Unlit(Color::Blue)); // behind the green one

    for (const float scale : {1.0f, 0.5f}) {
        // At half scale the points are still looked up in pixels of the full picture.
        RenderQuality::Current()->renderScale = scale;
        Draw();
        EXPECT_LT(camera.WorldToViewport({-5.0f, 0.0f, 0.0f}).x, 0.5f);
        EXPECT_THAT(Seen({-5.0f, 0.0f, 0.0f}), Shows(Color::Red));
        EXPECT_THAT(Seen({5.0f, 0.0f, 4.0f}), Shows(Color::Green));
    }
}

TEST_F(RendererTest, AFrameDrawnAheadShowsTheSceneOfTheCallBeforeItAndAWholeFrameItsOwn) {
    MeshRenderer& thing = Put({}, Material::Unlit(Color::Red));
    // Gives the thing a new colour, draws either ahead or whole, and returns what is on the screen
    // after presenting. It reads the top of the cube, at y = 1.
    const auto shown = [&](bool ahead, const Color& color) {
        thing.materials[0] = Material::Unlit(color);
        RunFrames();
        ahead ? host->DrawAhead() : host->Draw();
        host->Present();
        picture = host->GetRenderer().ReadScreen();
        return Seen({0.0f, 1.0f, 0.0f});
    };
    for (const float scale : {1.0f, 0.5f}) {
        RenderQuality::Current()->renderScale = scale;
        EXPECT_THAT(shown(false, Color::Red), Shows(Color::Red)) << scale;
        EXPECT_THAT(shown(true, Color::Green), Shows(Color::Red)) << "the scene of the call before, at " << scale;
        EXPECT_THAT(shown(true, Color::Blue), Shows(Color::Green)) << scale;
        EXPECT_THAT(shown(true, Color::Red), Shows(Color::Blue)) << scale;
        // The frame drawn ahead just before holds a red scene that was not shown yet. The whole
        // frame drops it and shows its own green.
        EXPECT_THAT(shown(false, Color::Green), Shows(Color::Green)) << scale;
        EXPECT_THAT(shown(true, Color::Blue), Shows(Color::Green)) << "a whole frame's scene again, at " << scale;
    }
}

TEST_F(RendererTest, StaticAndMovingThingsShadeTheGroundWhereverTheCameraGoes) {
    PutGround();
    // Far beyond the first view, so the static shadows there have to be drawn while the camera
    // travels.
    const Vec3 farAway(700.0f, 0.0f, 100.0f);
    for (const Vec3& place : {math::Zero, farAway}) {
        Put(place + Vec3(-5.0f, 2.0f, 0.0f), Material::Lit()).isStatic = true;
    }
    MeshRenderer& moving = Put({}, Material::Lit());

    for (const Vec3& place : {math::Zero, farAway}) {
        moving.GetTransform().SetPosition(place + Vec3(2.0f, 2.0f, -3.0f));
        // In strides, so that the static shadows are drawn tile by tile.
        const Vec3 eye = place + Vec3(0.0f, 12.0f, -12.0f);
        // The exact comparison ends the loop because the last stride lands on the target itself.
        // The first place is where the camera already stands; the second is 707 m away and takes
        // 59 strides of 12 m.
        while (camera.GetTransform().Position() != eye) {
            camera.GetTransform().SetPosition(math::MoveTowards(camera.GetTransform().Position(), eye, 12.0f));
            Draw();
        }
        Draw();
        // Open ground in the same picture is the measure, so the checks hold whatever the light's
        // strength. A shadow has to be at least a fifth darker.
        const float sunlit = Seen(place + Vec3(-3.0f, 0.0f, -5.0f)).r;
        EXPECT_LT(Seen(ShadowOf(place + Vec3(-5.0f, 2.0f, 0.0f))).r, 0.8f * sunlit);
        EXPECT_LT(Seen(ShadowOf(moving.GetTransform().Position())).r, 0.8f * sunlit);
    }
}

TEST_F(RendererTest, StaticShadowsFallBothNearTheCameraAndFarAhead) {
    PutGround();
    const auto tower = std::make_shared<Mesh>(Mesh::Box(Vec3(8.0f)));
    for (const float distance : {20.0f, 75.0f, 150.0f}) {
        SCOPED_TRACE(distance);
        const Vec3 place(0.0f, 4.0f, distance);
        MeshRenderer& caster = Put(place, Material::Lit(), tower);
        caster.isStatic = true;
        // The eye rises with the distance, to 8, 30 and 60 m, so that the ground by the tower
        // stays in view.
        LookFrom({0.0f, 0.4f * distance, 0.0f}, place);
        Draw();
        const float sunlit = Seen(place + Vec3(12.0f, -4.0f, 0.0f)).r;
        // The point lies 6 m up inside the tower of 8 m, so its shadow falls well within the
        // tower's.
        EXPECT_LT(Seen(ShadowOf(place + Vec3(0.0f, 2.0f, 0.0f))).r, 0.8f * sunlit);
        // Switched off so that its shadow does not fall into the next, longer view.
        caster.SetEnabled(false);
    }
}

TEST_F(RendererTest, StaticShadowsAheadKeepUpWithACarAt300KmhAndArriveAtOnceAfterAJump) {
    PutGround();
    constexpr float Spacing = 20.0f; // m between casters along the road
    const auto post = std::make_shared<Mesh>(Mesh::Box(Vec3(4.0f)));
    for (float z = 0.0f; z <= 1200.0f; z += Spacing) {
        Put({-6.0f, 2.0f, z}, Material::Lit(), post).isStatic = true;
    }
    // Checks the posts from 20 m to 55 m ahead of the eye: at 0 those at 20 and 40 m, at 1 m only
    // the one at 40. Each shadow is compared with the ground 6 m to its right at the same depth.
    const auto shadowsAheadAreDrawn = [&](float eyeZ) {
        // Each caster ahead where the fine map is read, as the chase view sees the road.
        for (float z = std::ceil((eyeZ + 20.0f) / Spacing) * Spacing; z < eyeZ + 55.0f; z += Spacing) {
            const Vec3 shadow = ShadowOf({-6.0f, 3.0f, z});
            const float sunlit = Seen({shadow.x + 6.0f, 0.0f, shadow.z}).r;
            if (Seen(shadow).r >= 0.8f * sunlit) {
                return testing::AssertionFailure() << "no shadow at " << z << " m with the eye at " << eyeZ << " m";
            }
        }
        return testing::AssertionSuccess();
    };
    // 300 km/h is 83.3 m/s, or 1.39 m a frame, so the drive of 400 m takes 288 frames.
    constexpr float Stride = 300.0f / 3.6f / 60.0f; // m a frame at 60 frames a second
    for (float eyeZ = 0.0f; eyeZ < 400.0f; eyeZ += Stride) {
        LookFrom({0.0f, 6.0f, eyeZ}, {0.0f, 0.0f, eyeZ + 40.0f});
        Draw();
        // Stops at the first frame that lacks a shadow, and so names the place where the map fell
        // behind.
        ASSERT_TRUE(shadowsAheadAreDrawn(eyeZ));
    }
    // One jump forward and one back, with a single frame drawn after each, so the shadows have no
    // second frame in which to arrive.
    for (const float jumpTo : {900.0f, 150.0f}) {
        LookFrom({0.0f, 6.0f, jumpTo}, {0.0f, 0.0f, jumpTo + 40.0f});
        Draw();
        EXPECT_TRUE(shadowsAheadAreDrawn(jumpTo));
    }
}

TEST_F(RendererTest, AStaticShadowGoesWithItsCaster) {
    PutGround();
    MeshRenderer& tower = Put({0.0f, 2.0f, 0.0f}, Material::Lit());
    tower.isStatic = true;
    Draw();
    // Keeps the brightness from the first picture, as the next Draw replaces it.
    const float shaded = Seen(ShadowOf({0.0f, 2.0f, 0.0f})).r;

    tower.SetEnabled(false);
    Draw();
    // A static shadow is kept from frame to frame, so the kept one has to be drawn anew once its
    // caster is switched off.
    EXPECT_GT(Seen(ShadowOf({0.0f, 2.0f, 0.0f})).r, 1.2f * shaded);
}

TEST_F(RendererTest, PropertyBlocksChangeOneRendererAndRepeatsAreInstanced) {
    const auto shared = Material::Unlit(Color::Red);
    std::vector<MeshRenderer*> row;
    for (int i = 0; i < 8; ++i) {
        // The centres run from -8.75 to 8.75 in steps of 2.5 m, which leaves half a metre between
        // the cubes.
        row.push_back(&Put({-8.75f + 2.5f * static_cast<float>(i), 0.0f, 0.0f}, shared));
        row.back()->shadows = Shadows::Off;
    }
    const auto seen = [&](int i) { return Seen(row[i]->GetTransform().Position()); };
    // All eight cubes share one mesh and one material, so they go out as a single draw; with
    // shadows off none are added for the shadow map.
    EXPECT_EQ(Draw().draws, 3) << "the row, the sky and the finish";

    PropertyBlock block;
    block.SetColor("_BaseColor", Color::Green);
    row[2]->SetProperties(block);
    row[3]->SetProperties(block);
    block.SetColor("_BaseColor", Color::Blue);
    // A block set for one material goes before the block of the whole renderer, so this cube turns
    // blue though green was set just above.
    row[3]->SetProperties(block, 0);
    PropertyBlock glow;
    glow.SetColor("_BaseColor", Color(0.25f, 0.0f, 0.0f));
    // The intensity multiplies the colour: 0.25 * 4 = 1, which is full red.
    glow.SetFloat("_BaseColorRGBIntensity", 4.0f);
    row[4]->SetProperties(glow);
    Draw();
    EXPECT_THAT(seen(1), Shows(Color::Red));
    EXPECT_THAT(seen(2), Shows(Color::Green));
    EXPECT_THAT(seen(4), Shows(Color::Red)) << "a quarter of the red, four times as bright";
    EXPECT_THAT(seen(3), Shows(Color::Blue));
    EXPECT_THAT(seen(6), Shows(Color::Red));

    // An empty block takes the earlier one away, and the cube shows its material's colour again.
    row[2]->SetProperties({});
    Draw();
    EXPECT_THAT(seen(2), Shows(Color::Red));
}

TEST_F(RendererTest, EachPaintFinishAndDamageLooksDifferent) {
    LookFrom({-2.0f, 1.0f, -2.0f}, {});
    MeshRenderer& body = Put({}, Material::CarPaint(Color::Red), std::make_shared<Mesh>(Mesh::Sphere(1.0f)));
    std::vector<Image> looks;
    for (const char* finish : {"_MatteColor", "_metallicColor", "_Livery", "_FlatColor"}) {
        PropertyBlock block;
        block.SetFloat(finish, 1.0f);
        // Each finish gets the same green livery, so the looks differ by the finish alone and not
        // by what was set beside it.
        block.SetTexture("_LiveryTexture", std::make_shared<Texture>(Image(4, 4, Color::Green)));
        body.SetProperties(block, 0);
        Draw();
        looks.push_back(picture);
    }
    // Damage is carried by the vertex colours. The last finish is still set, so this look is the
    // same paint with damage added.
    body.mesh->colors.assign(body.mesh->positions.size(), Color32(255, 0, 0, 0));
    // The renderer has to be told that the arrays changed, or it could go on drawing the colours
    // it already holds.
    body.mesh->MarkChanged();
    Draw();
    looks.push_back(picture);

    for (std::size_t a = 0; a < looks.size(); ++a) {
        for (std::size_t b = 0; b < a; ++b) {
            // Counts the pixels whose red and green together differ by more than 20, so that
            // rounding does not count as a different look. More than 1000 of the 49,152 have to
            // differ for each pair.
            const int differing = std::inner_product(
                looks[a].Pixels().begin(), looks[a].Pixels().end(), looks[b].Pixels().begin(), 0, std::plus(),
                [](Color32 x, Color32 y) { return std::abs(x.r - y.r) + std::abs(x.g - y.g) > 20; });
            EXPECT_GT(differing, 1000) << "looks " << a << " and " << b;
        }
    }
}

TEST_F(RendererTest, LevelsOfDetailAndMergingCutWhatIsDrawn) {
    MeshRenderer& near = Put({}, Material::Unlit(Color::Red));
    MeshRenderer& far = Put({}, Material::Unlit(Color::Green));
    // Both levels stand in the same place, so the colour seen there tells which one was chosen.
    root.AddComponent<LodGroup>().levels = {{20.0f, {&near}}, {40.0f, {&far}}};
    for (const auto& [distance, color] : {std::pair(10.0f, Color::Red), {30.0f, Color::Green}, {19.0f, Color::Red}}) {
        LookFrom({0.0f, 0.0f, -distance}, {});
        Draw();
        EXPECT_THAT(Seen({}), Shows(color)) << distance;
    }

    const auto blue = Material::Unlit(Color::Blue);
    for (const float x : {-5.0f, 4.0f, 7.0f}) {
        Put({x, 0.0f, 1.0f}, blue).isStatic = true;
    }
    // The three cubes share one material but are merged by area: the one at -5 stays apart from
    // those at 4 and 7.
    EXPECT_EQ(MergeStaticMeshes(root), 2) << "one on each side of x = 0";
    Draw();
    EXPECT_THAT(Seen({7.0f, 0.0f, 1.0f}), Shows(Color::Blue));
}

/// A drawn wall with its occluder inside it, and a red cube that the camera looks for behind it.
class OccluderTest : public RendererTest {
protected:
    // Runs after the base class has set its own view, and replaces it.
    OccluderTest() { LookFrom({0.0f, 2.0f, -20.0f}, {0.0f, 2.0f, 0.0f}); }

    void PutWall(const Bounds& wall) {
        auto mesh = std::make_shared<Mesh>(Mesh::Box(wall.Size()));
        Put(wall.Center(), Material::Unlit(Color::Gray), mesh).isStatic = true;
        // Each side is drawn in by 5 cm, so the occluder stays inside the wall that is drawn: 10 m
        // of wall hide as 9.9 m. If it reached past the wall, it could leave out things that show
        // beside it.
        walls.boxes.push_back(wall.Expanded(-0.05f));
    }

    /// Whether the cube was left out, after checking that nothing left out would have shown.
    bool LeftOut(const MeshRenderer& cube) {
        // Measuring is on for this one draw alone.
        host->GetRenderer().MeasureSeen(true);
        Draw();
        host->GetRenderer().MeasureSeen(false);
        bool leftOut = false;
        for (const Renderer::SeenDraw& draw : host->GetRenderer().LastSeen()) {
            // What was left out is checked against what would have shown, for each thing in the
            // frame and not just the cube.
            EXPECT_FALSE(draw.culled && draw.seen) << draw.drawable->Object().Name();
            // The cube may be listed more than once, so one culled entry is enough. A cube that is
            // not listed at all counts as not left out.
            leftOut |= draw.drawable == &cube && draw.culled;
        }
        return leftOut;
    }

    Occluder& walls = root.AddChild("Walls").AddComponent<Occluder>();
};

TEST_F(OccluderTest, WhatABoxHidesWhollyIsLeftOutAndWhatItHidesInPartIsDrawnWhereverItsObjectIs) {
    PutWall({{-5.0f, 0.0f, -0.5f}, {5.0f, 6.0f, 0.5f}});
    const struct {
        Vec3 cube;
        bool hidden;
        Vec3 shows; // a point of the cube that the camera sees
    } cases[] = {
        {{0.0f, 2.0f, 6.0f}, true, {}},
        {{6.0f, 2.0f, 2.0f}, false, {6.9f, 2.0f, 1.0f}},   // past the wall's end
        {{0.0f, 6.5f, 6.0f}, false, {0.0f, 7.4f, 5.0f}},   // over its top
        {{0.0f, 2.0f, -3.0f}, false, {0.0f, 2.0f, -4.0f}}, // in front of it
    };
    // The boxes are in their object's space, which a model shown small moves with everything else.
    for (const float scale : {1.0f, 0.125f}) {
        root.GetTransform().SetLocalScale(Vec3(scale));
        // The view shrinks with the root, so at each scale the same picture is expected.
        LookFrom(Vec3(0.0f, 2.0f, -20.0f) * scale, Vec3(0.0f, 2.0f, 0.0f) * scale);
        for (const auto& [position, hidden, shows] : cases) {
            MeshRenderer& cube = Put(position, Material::Unlit(Color::Red));
            const std::string where = fmt::format("{}, {}, {} at {}", position.x, position.y, position.z, scale);
            EXPECT_EQ(LeftOut(cube), hidden) << where;
            if (!hidden) {
                EXPECT_THAT(Seen(shows * scale), Shows(Color::Red)) << where;
            }
            // Removed before the next case, so that an earlier cube cannot stand in its place.
            cube.Object().DestroyNow();
            RunFrames();
        }
    }
}

TEST_F(OccluderTest, AWallThatRunsPastTheEyeHidesWhatLiesBesideTheRoadAndOnlyWhileItIsEnabled) {
    // The wall reaches from 20 m behind the eye to 60 m in front of it, so part of the occluder
    // has no place in the picture and must be cut off before it can hide anything.
    PutWall({{3.0f, 0.0f, -40.0f}, {4.0f, 8.0f, 40.0f}});
    MeshRenderer& cube = Put({8.0f, 2.0f, 0.0f}, Material::Unlit(Color::Red));
    EXPECT_TRUE(LeftOut(cube));
    // The wall is still drawn, but without its occluder the cube has to be sent even though it
    // cannot be seen.
    walls.SetEnabled(false);
    EXPECT_FALSE(LeftOut(cube));
}

TEST_F(OccluderTest, AMeshInPiecesSendsWhatTheViewAndTheShadowsShowAndLooksAsItDidWhole) {
    // Pillars every 10 m over 160 m by 160, ahead of the eye and to both sides, and a wall that hides some of them.
    Mesh pillars;
    const Mesh pillar = Mesh::Box({2.0f, 6.0f, 2.0f});
    // Sixteen by sixteen pillars of 12 triangles each make 3072.
    for (float x = -75.0f; x < 80.0f; x += 10.0f) {
        for (float z = 5.0f; z < 160.0f; z += 10.0f) {
            pillars.Append(pillar, 0, glm::translate(Mat4(1.0f), Vec3(x, 3.0f, z)));
        }
    }
    PutGround();
    PutWall({{0.5f, 0.0f, 14.5f}, {30.0f, 30.0f, 15.5f}});
    LookFrom({0.0f, 5.0f, -10.0f}, {0.0f, 5.0f, 100.0f});

    std::array<Image, 2> pictures;
    std::array<int, 2> triangles{};
    for (const bool inPieces : {false, true}) {
        SCOPED_TRACE(inPieces);
        host.reset(); // so that the static shadows are drawn anew
        host.emplace(Host::Options{.size = Size, .offscreen = true});
        auto mesh = std::make_shared<Mesh>(pillars);
        // A size of 40 m cuts the pillars into four by four pieces; 1000 m leaves the mesh whole,
        // for comparison.
        ASSERT_EQ(mesh->GroupIntoPieces(inPieces ? 40.0f : 1000.0f), inPieces ? 16 : 0);
        MeshRenderer& renderer = Put({}, Material::Lit(), mesh);
        renderer.isStatic = true;

        host->GetRenderer().MeasureSeen(true);
        triangles[inPieces] = Draw().triangles;
        host->GetRenderer().MeasureSeen(false);
        int culled = 0, sent = 0;
        for (const Renderer::SeenDraw& draw : host->GetRenderer().LastSeen()) {
            EXPECT_FALSE(draw.culled && draw.seen) << draw.drawable->Object().Name();
            (draw.culled ? culled : sent) += draw.drawable == &renderer ? draw.triangles : 0;
        }
        // Whole, the mesh shows in part and so cannot be left out; in pieces, those behind the
        // wall can.
        EXPECT_EQ(culled > 0, inPieces) << "the pieces behind the wall are left out";
        // The list holds what was sent and what the wall hid. Pieces outside the view are in
        // neither sum, so the total falls short just when the mesh is cut.
        EXPECT_EQ(sent + culled < pillars.TriangleCount(), inPieces) << "and so are those beside the view";
        pictures[inPieces] = std::move(picture);
        // Taken away so that the second round draws its mesh alone and not on top of the first.
        renderer.Object().DestroyNow();
        RunFrames();
    }
    EXPECT_LT(triangles[1], triangles[0] * 3 / 4) << triangles[0];
    const auto whole = pictures[0].Pixels(), split = pictures[1].Pixels();
    const auto differ = std::ranges::count_if(std::views::iota(std::size_t(0), whole.size()),
                                              [&](std::size_t i) { return whole[i] != split[i]; });
    // Both pictures have to agree exactly: a piece left out wrongly, or a shadow missing, would
    // show in a pixel.
    EXPECT_EQ(differ, 0) << "pixels differ";
}

TEST_F(RendererTest, LampsParticlesAndTheMirrorShowInARoom) {
    root.AddComponent<Environment>(Atmosphere::Showroom());
    PutGround(std::make_shared<Material>(Shader::MirrorFloor, Color::Hex(0x404040)));
    LookFrom({0.0f, 3.0f, -9.0f}, {});
    Put({-3.0f, 2.0f, 0.0f}, Material::Unlit(Color::Red)).shadows = Shadows::Off;
    Light& lamp = root.AddChild("Lamp", {3.0f, 1.0f, -2.0f}).AddComponent<Light>();
    lamp.color = Color::Green;
    lamp.intensity = 4.0f;
    lamp.range = 4.0f;
    ParticleSystem& smoke = root.AddChild("Smoke", {0.0f, 2.0f, 0.0f}).AddComponent<ParticleSystem>();
    smoke.startColor = Color::Blue;
    // Sends out twenty at once, so smoke is there in the very next frame.
    smoke.Emit(20, math::Zero);
    Draw();

    const Color floor = Seen({0.0f, 0.0f, 2.0f});
    // The red cube is 2 m above the floor and its mirror image 2 m below, so the point at y = -2
    // looks at the floor where the reflection appears.
    EXPECT_GT(Seen({-3.0f, -2.0f, 0.0f}).r, floor.r + 0.15f);
    // The floor's own colour is grey, with red and green alike, so a lead in green comes from the
    // lamp.
    EXPECT_GT(Seen({3.0f, 0.0f, -2.0f}).g, 1.3f * Seen({3.0f, 0.0f, -2.0f}).r);
    EXPECT_THAT(Seen({0.0f, 2.0f, 0.0f}), Shows(Color::Blue));
}

TEST_F(RendererTest, AssetsOutliveTheWindowThatDrewThem) {
    Put({}, Material::Unlit(Color::White, Blend::Opaque, std::make_shared<Texture>(Image(4, 4, Color::Green))));
    Draw();
    // The old window is closed before the new one opens, and the mesh, the texture and the
    // material in the scene live on. What they had uploaded has to be sent again to the new one.
    host.emplace(Host::Options{.size = Size, .offscreen = true});
    Draw();
    EXPECT_THAT(Seen({}), Shows(Color::Green));
}

TEST_F(RendererTest, ATextureHeldOnlyByTheRendererKeepsItsSizeAndLook) {
    const auto texture = std::make_shared<Texture>(Image(8, 4, Color::Green));
    texture->KeepPixelsOnlyUntilUploaded();
    Put({}, Material::Unlit(Color::White, Blend::Opaque, texture));
    Draw();
    // The second frame is drawn when the pixels are already gone, and has to do with the upload
    // alone.
    Draw();
    EXPECT_THAT(Seen({}), Shows(Color::Green));
    EXPECT_TRUE(texture->Pixels().Pixels().empty());
    // The size is still needed once the pixels are gone, so it cannot be read from them.
    EXPECT_EQ(IVec2(texture->Width(), texture->Height()), IVec2(8, 4));
}

TEST_F(RendererTest, ATextureWhoseUploadWasReleasedIsUploadedAgainWhenNextDrawn) {
    const auto kept = std::make_shared<Texture>(Image(8, 4, Color::Green));
    const auto heldByRenderer = std::make_shared<Texture>(Image(8, 4, Color::Red));
    heldByRenderer->KeepPixelsOnlyUntilUploaded();
    Put({-1.5f, 0.0f, 0.0f}, Material::Unlit(Color::White, Blend::Opaque, kept));
    Put({1.5f, 0.0f, 0.0f}, Material::Unlit(Color::White, Blend::Opaque, heldByRenderer));
    Draw();
    kept->ReleaseUpload();
    // This texture gave its pixels up at the first draw. Releasing its upload would leave nothing
    // to draw it from, so the call has to leave it alone.
    heldByRenderer->ReleaseUpload();
    EXPECT_FALSE(kept->Gpu().upload);
    Draw();
    EXPECT_THAT(Seen({-1.5f, 0.0f, 0.0f}), Shows(Color::Green));
    EXPECT_THAT(Seen({1.5f, 0.0f, 0.0f}), Shows(Color::Red)) << "a texture without its pixels keeps its upload";
}

TEST_F(RendererTest, APicturePackedAsideIsHeldPackedFromItsNextReleaseAndDrawnAsBefore) {
    // The left half is red and the right half green, so a picture turned or shifted in packing
    // would change the colours read below.
    Image image(64, 32, Color::Green);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width() / 2; ++x) {
            image.At(x, y) = Color32(200, 30, 30, 255);
        }
    }
    image.At(3, 1) = Color32(10, 20, 240, 255); // and one pixel that tells up from down
    const auto texture =
        std::make_shared<Texture>(image, TextureSampling{.wrap = TextureWrap::Clamp, .mipmaps = false});
    texture->PackPixelsAside();
    Put({}, Material::Unlit(Color::White, Blend::Opaque, texture), std::make_shared<Mesh>(Mesh::Plane({4.0f, 4.0f})))
        .shadows = Shadows::Off;
    Draw();
    const Color left = Seen({-1.0f, 0.0f, 0.0f});
    const Color right = Seen({1.0f, 0.0f, 0.0f});

    // The packing finishes in its own time and is taken up at a release, so each round releases
    // again. The wait ends after 500 rounds of 10 ms, about 5 s.
    for (int wait = 0; wait < 500 && !texture->IsPacked(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        texture->ReleaseUpload();
    }
    ASSERT_TRUE(texture->IsPacked());
    EXPECT_TRUE(texture->Pixels().Pixels().empty());
    Draw();
    // Compared as exact colours and not within a tolerance, since a packed picture must look the
    // same as before.
    EXPECT_EQ(Seen({-1.0f, 0.0f, 0.0f}).ToHex(), left.ToHex());
    EXPECT_EQ(Seen({1.0f, 0.0f, 0.0f}).ToHex(), right.ToHex());
    EXPECT_NE(left.ToHex(), right.ToHex());
    const Image unpacked = texture->Unpacked();
    EXPECT_TRUE(std::ranges::equal(unpacked.Pixels(), image.Pixels())) << "pixel for pixel";
}

TEST_F(RendererTest, ShadersCompiledAtADrawGoWithTheSceneAndThoseCompiledAheadStay) {
    Renderer& renderer = host->GetRenderer();
    // Compiles one shader at a time until there are none left to prepare, so the count below takes
    // in all those compiled ahead.
    while (renderer.WarmUpNextShader()) {
    }
    const int ahead = renderer.SceneShaderCount();
    Put({}, Material::Unlit(Color::Green));
    Draw();
    // The draw must have added a shader, or the release below would have nothing to remove and
    // prove nothing.
    ASSERT_GT(renderer.SceneShaderCount(), ahead);

    renderer.ReleaseSceneShaders();
    EXPECT_EQ(renderer.SceneShaderCount(), ahead);
    Draw();
    EXPECT_THAT(Seen({}), Shows(Color::Green)) << "compiled again";
}

TEST_F(RendererTest, AMeshHeldOnlyByTheRendererIsStillDrawnMeasuredAndCounted) {
    const auto mesh = std::make_shared<Mesh>(Mesh::Box({2.0f, 2.0f, 2.0f}));
    mesh->KeepArraysOnlyUntilUploaded();
    Put({}, Material::Unlit(Color::Green), mesh).shadows = Shadows::Off;
    Draw();
    EXPECT_TRUE(mesh->ArraysReleased());
    EXPECT_TRUE(mesh->positions.empty() && mesh->indices.empty());
    // Count and bounds are asked after the arrays are empty, so the mesh has to have kept them
    // apart.
    EXPECT_EQ(mesh->TriangleCount(), 12);
    EXPECT_EQ(mesh->LocalBounds().Size(), Vec3(2.0f));
    // A second frame, drawn without the arrays. The 12 triangles are the cube's alone.
    EXPECT_EQ(Draw().triangles, 12);
    EXPECT_THAT(Seen({0.0f, 1.0f, 0.0f}), Shows(Color::Green));
}

TEST_F(RendererTest, AMeshWithMoreVerticesThanShortIndicesReachIsDrawnWhole) {
    // A green square made of the last four vertices of 70,000, beside a small mesh that takes short indices.
    constexpr std::uint32_t Count = 70000;
    const auto large = std::make_shared<Mesh>();
    // The other 69,996 vertices lie 500 m below. Cut to 16 bits, index 69,996 would become 4460
    // and point at one of them, and the green square would be gone from the picture.
    large->positions.assign(Count, Vec3(0.0f, -500.0f, 0.0f));
    const Mesh square = Mesh::Plane({3.0f, 3.0f});
    std::ranges::copy(square.positions, large->positions.end() - 4);
    for (const std::uint32_t index : square.indices) {
        large->indices.push_back(Count - 4 + index);
    }
    Put({-2.0f, 0.0f, 0.0f}, Material::Unlit(Color::Green), large).shadows = Shadows::Off;
    // A small mesh in the same frame checks that each mesh is drawn with its own width of index.
    Put({2.5f, 0.0f, 0.0f}, Material::Unlit(Color::Red)).shadows = Shadows::Off;
    Draw();
    EXPECT_THAT(Seen({-2.0f, 0.0f, 0.0f}), Shows(Color::Green));
    EXPECT_THAT(Seen({2.5f, 1.0f, 0.0f}), Shows(Color::Red));
}

TEST_F(RendererTest, AMeshThatChangesEachFrameShowsItsNewVerticesAndSendsItsTrianglesOnlyWhenTheyChange) {
    // Two squares side by side, moved each frame, and now and then with other triangles, as a skin and a dent are.
    const auto mesh = std::make_shared<Mesh>();
    for (const float x : {-2.0f, 2.0f}) {
        mesh->Append(Mesh::Plane({3.0f, 3.0f}), 0, glm::translate(Mat4(1.0f), Vec3(x, 0.0f, 0.0f)));
    }
    const std::vector<std::uint32_t> both = mesh->indices;
    // The first six indices are the two triangles of the left square, as it was appended first.
    const std::vector<std::uint32_t> left(both.begin(), both.begin() + 6);
    Put({}, Material::Unlit(Color::Green), mesh).shadows = Shadows::Off;
    const struct {
        float lift;
        const std::vector<std::uint32_t>* indices;
        // Whether the frame is expected to send its indices: at the first upload, at the first
        // change after it, and from then on when they differ from the last ones sent.
        bool trianglesGo;
    } frames[] = {{0.0f, &both, true}, {1.0f, &both, true},  {2.0f, &both, false},
                  {3.0f, &left, true}, {4.0f, &left, false}, {5.0f, &both, true}};
    const std::size_t shortIndex = sizeof(std::uint16_t);
    std::size_t vertexBytes = 0;
    float lifted = 0.0f;
    for (const auto& [lift, indices, trianglesGo] : frames) {
        SCOPED_TRACE(lift);
        for (Vec3& position : mesh->positions) {
            // Moves by the difference to the last lift, so each vertex ends at just this frame's
            // height.
            position.y += lift - lifted;
        }
        lifted = lift;
        mesh->indices = *indices;
        mesh->MarkChanged();
        RunFrames();
        // Empties the tally, so that work done before this draw is not counted with it.
        FrameWork::Take();
        Draw();
        const FrameWork::Sums work = FrameWork::Take();
        const std::size_t sent = work[static_cast<std::size_t>(FrameWork::Kind::MeshUpload)].bytes +
                                 work[static_cast<std::size_t>(FrameWork::Kind::MeshRefill)].bytes;
        // The first frame fixes the size of the vertices: what was sent less 12 indices of 2
        // bytes. Later frames have to send the same again, plus 24 bytes for both squares, 12 for
        // the left one, or nothing.
        vertexBytes = vertexBytes > 0 ? vertexBytes : sent - both.size() * shortIndex;
        EXPECT_EQ(sent, vertexBytes + (trianglesGo ? indices->size() * shortIndex : 0));
        EXPECT_THAT(Seen({-2.0f, lift, 0.0f}), Shows(Color::Green));
        const bool right = glm::distance(Vec3(Seen({2.0f, lift, 0.0f}).ToVec4()), Vec3(Color::Green.ToVec4())) < 0.1f;
        // The right square shows just while its triangles are in the list; its vertices are there
        // in each frame.
        EXPECT_EQ(right, indices == &both);
    }
}

TEST_F(RendererTest, TheWorkOfAFirstDrawIsTracedAndThatOfTheNextIsNot) {
    const auto texture = std::make_shared<Texture>(Image(8, 4, Color::Green));
    Put({}, Material::Unlit(Color::White, Blend::Opaque, texture));
    RunFrames();
    FrameWork::Take();
    // Calls the host directly, as the fixture's Draw would also run the engine and read the
    // screen.
    host->Draw();
    const FrameWork::Sums first = FrameWork::Take();
    const auto sum = [](const FrameWork::Sums& sums, FrameWork::Kind kind) {
        return sums[static_cast<std::size_t>(kind)];
    };
    EXPECT_EQ(sum(first, FrameWork::Kind::TextureUpload).count, 1);
    // Eight by four pixels of four bytes each: 128 bytes.
    EXPECT_EQ(sum(first, FrameWork::Kind::TextureUpload).bytes, 8u * 4u * 4u);
    EXPECT_GE(sum(first, FrameWork::Kind::MeshUpload).count, 1);
    EXPECT_GT(sum(first, FrameWork::Kind::MeshUpload).bytes, 0u);
    EXPECT_GE(sum(first, FrameWork::Kind::ShaderCompile).count, 1);
    EXPECT_THAT(FrameWork::Describe(first), testing::HasSubstr("1 texture uploads"));

    // Nothing has changed since the first draw, so nothing may be uploaded or compiled again.
    host->Draw();
    const FrameWork::Sums next = FrameWork::Take();
    for (const FrameWork::Kind kind : {FrameWork::Kind::TextureUpload, FrameWork::Kind::MeshUpload,
                                       FrameWork::Kind::MeshRefill, FrameWork::Kind::ShaderCompile}) {
        EXPECT_EQ(sum(next, kind).count, 0) << FrameWork::NameOf(kind);
    }
}

/// Kilobytes of the shader compiler's code that are in this process's memory.
int CompilerCodeResidentKb() {
    std::ifstream maps("/proc/self/smaps");
    int total = 0;
    bool inCompiler = false;
    for (std::string line; std::getline(maps, line);) {
        // A mapping starts with a line such as "7f00-7f10 r-xp ...". Detail lines like
        // "Anonymous:" may also begin with a hex digit, so the dash within the first 16 characters
        // is what tells them apart.
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16) {
            inCompiler = line.find("/libLLVM") != std::string::npos && line.find(" r-x") != std::string::npos;
        } else if (inCompiler && line.starts_with("Rss:")) {
            // The number is read after "Rss:"; stoi skips the blanks before it and stops at the
            // unit, which is kB.
            total += std::stoi(line.substr(4));
        }
    }
    return total;
}

TEST_F(RendererTest, TheCompilersCodeLeavesMemoryWithinTwoSecondsOfACompileAndComesBackForTheNext) {
    Put({}, Material::Lit(Color::Green));
    Draw();
    // Asked right after a compile, when the code has to be in memory if the driver uses this
    // library at all.
    if (CompilerCodeResidentKb() < 1024) {
        GTEST_SKIP() << "This GL driver compiles with no such library.";
    }
    // One frame more than two seconds at 60 frames a second.
    for (int frame = 0; frame < 121; ++frame) {
        Draw();
    }
    EXPECT_LT(CompilerCodeResidentKb(), 1024);

    // An unlit material takes a shader not used in this scene so far, so drawing it needs the
    // compiler again.
    Put({0.0f, 2.0f, 0.0f}, Material::Unlit(Color::Red)).shadows = Shadows::Off;
    Draw();
    // The top of the red cube, whose centre is at y = 2; the green one below reaches up to y = 1.
    EXPECT_THAT(Seen({0.0f, 3.0f, 0.0f}), Shows(Color::Red));
}

} // namespace
} // namespace tolvane
