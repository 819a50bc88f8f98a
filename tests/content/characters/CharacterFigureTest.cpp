#include "content/characters/CharacterFigure.h"

#include "content/characters/CharacterTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "support/EngineTest.h"
#include "vehicles/onfoot/PlayerCharacterController.h"

namespace tolvane {
namespace {

using CharacterFigureTest = EngineTest;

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
    figure.animator->SetEnabled(false);
    const Bounds standing = BoundsOf(figure);
    EXPECT_NEAR(standing.min.y, 0.0f, 0.01f);
    EXPECT_NEAR(standing.max.y, figure::Height, 0.03f);
    EXPECT_NEAR(standing.Size().x, 0.6f, 0.1f); // arms down, a little out
    EXPECT_LT(standing.max.z, 0.25f);

    // An arm raised straight ahead carries its sleeve and hand, and the elbow's skin goes with it.
    figure.arms[0].upper->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    const Bounds pointing = BoundsOf(figure);
    EXPECT_NEAR(pointing.max.z, 0.6f, 0.08f);
    EXPECT_NEAR(standing.max.y, pointing.max.y, 0.01f);

    // The head is a renderer of its own, for the first-person view to hide.
    ASSERT_EQ(figure.headRenderers.size(), 1u);
    EXPECT_NE(figure.headRenderers.front(), figure.renderers.front());
}

TEST_F(CharacterFigureTest, TheWalkerPlaysItsJumpOffTheGroundAndBlendsIdleWalkAndRunOnIt) {
    auto& walker = WalkingCharacterTemplate()->Instantiate<PlayerCharacterController>();
    walker.SetEnabled(false);
    Animator& animator = *walker.animator;
    const Transform& knee = walker.Object().Find("Figure/Rig/Hips/UpperLeg.L/LowerLeg.L")->GetTransform();
    animator.SetBool("Grounded", false);
    RunFor(0.5);
    EXPECT_EQ(animator.CurrentState(), "Air");
    const auto bend = [&knee] { return math::Angle(math::Identity, knee.LocalRotation()); };
    EXPECT_GT(bend(), 40.0f); // drawn up

    animator.SetBool("Grounded", true);
    float mostBent = 0.0f;
    for (const float speed : {0.0f, 4.5f}) {
        animator.SetFloat("Speed", speed);
        RunFor(0.5); // the fade from what played before
        mostBent = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames(1);
            mostBent = std::max(mostBent, bend());
        }
        EXPECT_EQ(animator.CurrentState(), "Move");
        EXPECT_TRUE(speed > 0.0f ? mostBent > 80.0f : mostBent < 15.0f) << speed << ": " << mostBent;
    }
}

} // namespace
} // namespace tolvane
