/*
 * Checks that a trigger plays the particles and moves the target's scale to a given size, over a
 * duration or at once. Time is advanced by hand through the fixture, so the scale can be examined
 * midway and after the end.
 */
#include "gameplay/scenery/ShrinkOnTrigger.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

class ShrinkOnTriggerTest : public EngineTest {
protected:
    ShrinkOnTrigger& AddEffect(float duration) {
        // Created inactive, so that the particles and duration are in place before the components
        // are first enabled.
        SceneObject& object = SceneObject::Create("Pickup", false);
        auto& burst = object.AddComponent<ParticleSystem>();
        burst.playOnEnable = false;
        burst.looping = false;
        burst.emission = {.rate = 0.0f, .burst = 5};
        auto& effect = object.AddComponent<ShrinkOnTrigger>();
        effect.particles = burst;
        effect.shrinkDuration = duration;
        object.SetActive(true);
        RunFrames();
        return effect;
    }
};

TEST_F(ShrinkOnTriggerTest, ShrinksOverItsDurationAndEndsExactly) {
    ShrinkOnTrigger& effect = AddEffect(0.2f);
    effect.TriggerShrink(Vec3(0.0f));
    EXPECT_TRUE(effect.particles->IsPlaying());
    EXPECT_TRUE(effect.IsShrinking());
    EXPECT_LT(effect.Target().LocalScale().x, 1.0f) << "The first step is taken at once.";
    RunFor(0.1);
    EXPECT_GT(effect.Target().LocalScale().x, 0.0f);
    // 0.3 s in total, past the 0.2 s duration, so the scale must equal the goal exactly and not
    // just come near it.
    RunFor(0.2);
    EXPECT_FALSE(effect.IsShrinking());
    EXPECT_EQ(effect.Target().LocalScale(), Vec3(0.0f));

    effect.TriggerShrink(Vec3(2.0f)); // from where it is now
    RunFor(0.5);
    EXPECT_EQ(effect.Target().LocalScale(), Vec3(2.0f));
}

TEST_F(ShrinkOnTriggerTest, WithoutADurationTheScaleIsSetAtOnce) {
    // Zero and negative durations both skip the animation; no frame is run before the scale is
    // checked.
    for (const float duration : {0.0f, -1.0f}) {
        ShrinkOnTrigger& effect = AddEffect(duration);
        effect.TriggerShrink(Vec3(0.25f));
        EXPECT_EQ(effect.Target().LocalScale(), Vec3(0.25f));
        EXPECT_FALSE(effect.IsShrinking());
    }
}

} // namespace
} // namespace tolvane
