#include "multiplayer/sync/RemoteCharacterVisual.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Transform.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using RemoteCharacterVisualTest = EngineTest;

TEST_F(RemoteCharacterVisualTest, TheWalkFollowsHowFastTheFigureMovesUpToARun) {
    SceneObject& object = SceneObject::Create("Figure", false);
    Animator& animator = object.AddComponent<Animator>();
    RemoteCharacterVisual& visual = object.AddComponent<RemoteCharacterVisual>();
    visual.animator = Ref<Animator>(&animator);
    object.SetActive(true);
    EXPECT_TRUE(animator.GetBool("Grounded")) << "a figure that appears stands on the ground";

    // Moved as its avatar moves it: a sprint at 9 m/s, with a climb that doesn't count, shows as the run at 6 m/s.
    for (int i = 0; i < 60; ++i) {
        object.GetTransform().SetPosition(object.GetTransform().Position() + Vec3(9.0f / 60.0f, 0.05f, 0.0f));
        RunFrames(1);
    }
    EXPECT_NEAR(animator.GetFloat("Speed"), RemoteCharacterVisual::MaxShownSpeed, 0.05f);
    RunFor(1.0);
    EXPECT_NEAR(animator.GetFloat("Speed"), 0.0f, 0.05f) << "standing still settles to idle";

    visual.SetAirborne(true);
    EXPECT_FALSE(animator.GetBool("Grounded"));
}

} // namespace
} // namespace tolvane
