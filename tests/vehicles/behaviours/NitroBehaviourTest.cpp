/*
 * Runs nitro boosts and checks their charge, push, effects and the ways they end. TryActivate
 * takes the charge at once, and the steps that follow light the flames, start the sound, push the
 * car and run down the five seconds. A boost ends by running out, by Cancel or by switching the
 * behaviour off, and none of these gives the charge back.
 */
#include "CarBehaviourTest.h"

#include "engine/audio/SoundSource.h"
#include "engine/input/InputFeed.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/physics/Vexo_Exhaust.h"

namespace tolvane {
namespace {

class NitroBehaviourTest : public CarBehaviourTest {
protected:
    NitroBehaviourTest() { SaveManager::SetNitroCount(2); }

    NitroBehaviour& Nitro() const { return *car->nitroBehaviour; }
    // True only while every pipe burns; one that is out makes it false.
    bool Flames() const {
        return std::ranges::all_of(Nitro().exhausts, [](const Ref<Vexo_Exhaust>& pipe) { return pipe->nitroActive; });
    }
    // A sound source that can't be found counts as silence.
    bool Hisses() const {
        const SceneObject* source = car->Object().Find("All Audio Sources/Nitro NOS Sound");
        return source && source->GetComponent<SoundSource>()->IsPlaying();
    }
    // Signed speed along the car's nose, so that sliding sideways or bouncing doesn't pass for a
    // push.
    float ForwardSpeed() const { return glm::dot(Body().Velocity(), Body().GetPose().Forward()); }
};

TEST_F(NitroBehaviourTest, ABoostSpendsOneChargeFlamesHissesAndPushesForFiveSeconds) {
    InputFeed::Key("W", true);
    RunFor(2.0);
    const float before = ForwardSpeed();

    EXPECT_TRUE(Nitro().TryActivate());
    EXPECT_EQ(SaveManager::NitroCount(), 1);
    EXPECT_FALSE(Flames()) << "the effects follow in the next step";
    EXPECT_EQ(Nitro().SecondsRemaining(), 5);
    EXPECT_FLOAT_EQ(Nitro().NormalizedTimeRemaining(), 1.0f);
    RunFor(0.05);
    EXPECT_TRUE(Flames());
    EXPECT_TRUE(Hisses());
    EXPECT_FALSE(Nitro().TryActivate()) << "one boost at a time";
    EXPECT_EQ(SaveManager::NitroCount(), 1);

    RunFor(1.0);
    // The boost alone gives about 12 * 1.05 = 12.6 m/s by now.
    EXPECT_GT(ForwardSpeed() - before, 12.0f) << "12 m/s² on top of the engine";

    // After 0.05 + 1.0 + 3.75 = 4.8 s, 0.2 s are left, which round up to 1. The next 0.25 s pass
    // the end at 5 s.
    RunFor(3.75);
    EXPECT_EQ(Nitro().SecondsRemaining(), 1);
    RunFor(0.25);
    EXPECT_FALSE(Nitro().IsActive());
    RunFor(0.05);
    EXPECT_FALSE(Flames());
    EXPECT_FALSE(Hisses());
    EXPECT_TRUE(log.Contains("[NitroBehaviour] Nitro boost ended on 'Car'."));
    InputFeed::Key("W", false);
}

TEST_F(NitroBehaviourTest, ABoostGivesNoPushInTheAirAndItsTimeRunsOn) {
    Hover();
    Controller().isGrounded = false;
    ASSERT_TRUE(Nitro().TryActivate());
    RunFor(1.1);
    EXPECT_NEAR(glm::length(Body().Velocity()), 0.0f, 0.01f);
    // 5 - 1.1 = 3.9 s, rounded up to 4; a clock that stopped in the air would still show 5.
    EXPECT_EQ(Nitro().SecondsRemaining(), 4);
    Controller().isGrounded = true;
    RunFor(0.5);
    EXPECT_NEAR(ForwardSpeed(), 12.0f * 0.5f, 0.3f) << "on the ground it pushes, whatever the car's mass";
}

TEST_F(NitroBehaviourTest, CancellingEndsTheBoostAtOnceAndKeepsTheCharge) {
    Nitro().Cancel();
    // Has to be checked before the real cancel below, which logs that very word.
    EXPECT_FALSE(log.Contains("cancelled")) << "nothing to cancel";

    ASSERT_TRUE(Nitro().TryActivate());
    RunFor(0.5);
    Nitro().Cancel();
    EXPECT_FALSE(Nitro().IsActive());
    // No step runs in between: cancelling puts the flames out itself, unlike a boost that runs
    // out.
    EXPECT_FALSE(Flames());
    // Of the two charges TryActivate took one, and Cancel doesn't return it.
    EXPECT_EQ(SaveManager::NitroCount(), 1) << "a cancelled boost is spent";
    EXPECT_TRUE(log.Contains("[NitroBehaviour] Nitro boost cancelled on 'Car'."));
}

TEST_F(NitroBehaviourTest, NoChargeOrAnIdleBehaviourSpendsNothing) {
    SaveManager::SetNitroCount(0);
    EXPECT_FALSE(Nitro().TryActivate());

    SaveManager::SetNitroCount(2);
    Nitro().SetEnabled(false);
    // The refusal must come before the charge is taken, or the count below would drop to 1.
    EXPECT_FALSE(Nitro().TryActivate()) << "a boost that no step would run";
    EXPECT_EQ(SaveManager::NitroCount(), 2);
    EXPECT_FALSE(Nitro().IsActive());

    Nitro().SetEnabled(true);
    ASSERT_TRUE(Nitro().TryActivate());
    RunFor(0.5);
    Nitro().SetEnabled(false);
    EXPECT_FALSE(Nitro().IsActive()) << "switching it off ends the boost";
    EXPECT_FALSE(Flames());
    EXPECT_EQ(SaveManager::NitroCount(), 1);

    LeaveTheCity();
    SpawnCar();
    EXPECT_FALSE(Nitro().TryActivate()) << "the garage's car has no nitro";
    EXPECT_EQ(SaveManager::NitroCount(), 1);
}

} // namespace
} // namespace tolvane
