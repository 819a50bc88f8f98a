/*
 * Checks a character's figure by its size, its animation and its picture on screen. The first test
 * poses a bare figure by hand and measures its skinned bounds. The other two instantiate the
 * walking character, switch its controller off and set the animator's parameters themselves, then
 * read the bones. The last also draws through an offscreen host and compares pixels where the
 * shins should be with a picture taken before the walker existed.
 */
#include "content/characters/CharacterFigure.h"

#include "content/characters/CharacterTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedMesh.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "support/EngineTest.h"
#include "vehicles/onfoot/PlayerCharacterController.h"

namespace tolvane {
namespace {

using CharacterFigureTest = EngineTest;

// Each mesh is bent to its bones as they stand now before its bounds are read, so a pose set by
// hand counts without a frame being run. Every renderer must have a SkinnedMesh on the same
// object.
Bounds BoundsOf(const CharacterFigure& figure) {
    Bounds bounds;
    for (const Ref<MeshRenderer>& renderer : figure.renderers) {
        renderer->Object().GetComponent<SkinnedMesh>()->Skin();
        bounds.Include(renderer->WorldBounds());
    }
    return bounds;
}

TEST_F(CharacterFigureTest, APersonStandsOnTheGroundAndTheSkinBendsWithTheBones) {
    SceneObject& root = SceneObject::Create("Person");
    const CharacterFigure figure = BuildCharacterFigure(root, CharacterRole::Walker);
    // With the animator off, the arm keeps the rotation that is set by hand further down.
    figure.animator->SetEnabled(false);
    const Bounds standing = BoundsOf(figure);
    EXPECT_NEAR(standing.min.y, 0.0f, 0.01f);
    EXPECT_NEAR(standing.max.y, figure::Height, 0.03f);
    EXPECT_NEAR(standing.Size().x, 0.6f, 0.1f); // arms down, a little out
    EXPECT_LT(standing.max.z, 0.25f);

    // An arm raised straight ahead carries its sleeve and hand, and the elbow's skin goes with it.
    figure.arms[0].upper->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    // Minus 90 degrees about x swings an arm that hangs along -y round to +z, so its reach shows
    // in max.z while the top of the head stays put.
    const Bounds pointing = BoundsOf(figure);
    EXPECT_NEAR(pointing.max.z, 0.6f, 0.08f);
    EXPECT_NEAR(standing.max.y, pointing.max.y, 0.01f);

    // The head of each level of detail is a renderer of its own, for the first-person view to hide.
    ASSERT_EQ(figure.headRenderers.size(), 2u);
    // Counts the renderers that are not heads: two must remain, one body for each level of detail.
    EXPECT_EQ(std::ranges::count_if(figure.renderers,
                                    [&](const auto& renderer) {
                                        return std::ranges::find(figure.headRenderers, renderer) ==
                                               figure.headRenderers.end();
                                    }),
              2);
}

TEST_F(CharacterFigureTest, TheWalkerPlaysItsJumpOffTheGroundAndBlendsIdleWalkAndRunOnIt) {
    auto& walker = WalkingCharacterTemplate()->Instantiate<PlayerCharacterController>();
    walker.SetEnabled(false);
    Animator& animator = *walker.animator;
    const Transform& knee = walker.Object().Find("Figure/Rig/Hips/UpperLeg.L/LowerLeg.L")->GetTransform();
    animator.SetBool("Grounded", false);
    RunFor(0.5);
    EXPECT_EQ(animator.CurrentState(), "Air");
    // The knee's whole local rotation as a single angle in degrees, whichever axis it turns about;
    // 0 means no turn against the thigh.
    const auto bend = [&knee] { return math::Angle(math::Identity, knee.LocalRotation()); };
    EXPECT_GT(bend(), 40.0f); // drawn up

    animator.SetBool("Grounded", true);
    float mostBent = 0.0f;
    for (const float speed : {0.0f, 4.5f}) {
        animator.SetFloat("Speed", speed);
        RunFor(0.5); // the fade from what played before
        // Cleared after the fade, so that a bend left from the air or from the previous speed does
        // not count. The maximum over 60 frames is needed because a running knee bends and
        // straightens within each stride.
        mostBent = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames(1);
            mostBent = std::max(mostBent, bend());
        }
        EXPECT_EQ(animator.CurrentState(), "Move");
        EXPECT_TRUE(speed > 0.0f ? mostBent > 80.0f : mostBent < 15.0f) << speed << ": " << mostBent;
    }
}

TEST_F(CharacterFigureTest, AWalkerFarOffIsDrawnSimplerAndOnceNearInTheStrideThatItsBonesHaveThoughNoFrameBefore) {
    Host host({.size = {256, 256}, .offscreen = true});
    SceneObject& camera = SceneObject::Create("Camera");
    Camera& lens = camera.AddComponent<Camera>();
    camera.GetTransform().SetPosition({3.0f, 0.9f, 0.0f});
    camera.GetTransform().SetEulerAngles({0.0f, 270.0f, 0.0f}); // from the walker's left
    host.Draw();
    // The background alone, from the same camera pose as the final picture, so that a pixel
    // differs only where something was added.
    const Image empty = host.GetRenderer().ReadScreen();

    auto& walker = WalkingCharacterTemplate()->Instantiate<PlayerCharacterController>();
    walker.SetEnabled(false);
    // First from 40 m, through a long lens that shows as much of the walker; the near level isn't bent meanwhile.
    const float fieldOfView = lens.fieldOfView;
    camera.GetTransform().SetPosition({40.0f, 0.9f, 0.0f});
    // Narrowing the angle in proportion to the distance keeps the walker about as large: a 60
    // degree view would become 4.5 degrees, and cover some 3.1 m at 40 m against 3.5 m at 3 m.
    lens.fieldOfView = fieldOfView * 3.0f / 40.0f;
    host.Draw();
    const int farTriangles = host.GetRenderer().Stats().triangles;
    camera.GetTransform().SetPosition({3.0f, 0.9f, 0.0f});
    lens.fieldOfView = fieldOfView;

    walker.animator->SetBool("Grounded", true);
    walker.animator->SetFloat("Speed", 4.5f);
    const auto bone = [&](const char* path) -> const Transform& {
        return walker.Object().Find(std::string("Figure/Rig/Hips/") + path)->GetTransform();
    };
    const std::array<const Transform*, 2> knees{&bone("UpperLeg.L/LowerLeg.L"), &bone("UpperLeg.R/LowerLeg.R")};
    const std::array<const Transform*, 2> ankles{&bone("UpperLeg.L/LowerLeg.L/Foot.L"),
                                                 &bone("UpperLeg.R/LowerLeg.R/Foot.R")};
    // A point on the lower leg, 60% of the way from knee to ankle.
    const auto shin = [&](int leg) { return math::Lerp(knees[leg]->Position(), ankles[leg]->Position(), 0.6f); };
    float widest = 0.0f;
    // The wait ends on the first frame with the shins over 0.4 m apart, so they are still apart
    // when the picture is taken. A walker drawn with its legs in another pose would then miss the
    // sampled pixels.
    ASSERT_TRUE(RunUntil([&] { return (widest = std::max(widest, std::abs(shin(0).z - shin(1).z))) > 0.4f; }, 3.0))
        << "a running stride, not " << widest << " m";

    host.Draw();
    const Image picture = host.GetRenderer().ReadScreen();
    // Both throw the shadow of the simpler figure, which has half the walker's triangles.
    EXPECT_LT(farTriangles + 1500, host.GetRenderer().Stats().triangles);
    for (const int leg : {0, 1}) {
        const Vec3 at = Camera::Main()->WorldToScreen(shin(leg));
        const auto x = static_cast<int>(at.x);
        const auto y = static_cast<int>(at.y);
        const Color32 shown = picture.At(x, y);
        const Color32 behind = empty.At(x, y);
        // Summed over the three channels, so a faint change in each is enough: 12, 10 and 9 make
        // 31, which passes.
        const int difference =
            std::abs(shown.r - behind.r) + std::abs(shown.g - behind.g) + std::abs(shown.b - behind.b);
        EXPECT_GT(difference, 30) << "the shin of leg " << leg << " at " << x << ", " << y << " is " << shin(leg).z
                                  << " m ahead of the hips";
    }
}

} // namespace
} // namespace tolvane
