/*
 * Simulates the walking character frame by frame on real collision geometry and checks where it
 * ends up, which way it faces and whether it stands. The constructor leaves a settled walker, and
 * each test then moves it, feeds key events or MoveInput, advances time and reads the transform.
 * MoveInput stays in force until it is overwritten, so a test that goes on to measure a walker at
 * rest must first set it back to zero.
 */
#include "vehicles/onfoot/PlayerCharacterController.h"

#include "content/GameLayers.h"
#include "content/characters/CharacterTemplates.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/FallRecoveryConfig.h"

namespace tolvane {
namespace {

/// The walking character on a square of floor 20 m wide, its top at y = 0.
class PlayerCharacterTest : public EngineTest {
protected:
    PlayerCharacterTest() {
        GameLayers::Configure();
        Resources::Register<FallRecoveryConfig>(TypeName<FallRecoveryConfig>(),
                                                [] { return std::make_shared<FallRecoveryConfig>(); });
        SceneObject& floor = SceneObject::Create("Floor");
        floor.GetTransform().SetPosition({0.0f, -1.0f, 0.0f});
        // With its centre at y = -1, half the height of 2 m puts the top at 0. The edges lie 10 m
        // from the middle, which the fall test relies on.
        floor.AddComponent<BoxCollider>().size = {20.0f, 2.0f, 20.0f};
        walker = &WalkingCharacterTemplate()->Instantiate<PlayerCharacterController>({.pose = Pose{}});
        // Lets the walker come to rest, so that a test can take its position or facing as a
        // starting value.
        RunFor(0.5);
    }

    Vec3 Position() const { return walker->GetTransform().Position(); }
    bool Grounded() const { return walker->Capsule()->IsGrounded(); }

    void HoldKeys(const std::vector<std::string>& keys, double seconds) {
        for (const std::string& key : keys) {
            InputFeed::Key(key, true);
        }
        RunFor(seconds);
        for (const std::string& key : keys) {
            InputFeed::Key(key, false);
        }
        // The release needs a frame of its own to be seen before the caller goes on.
        RunFrames(1);
    }

    Ref<PlayerCharacterController> walker;
};

TEST_F(PlayerCharacterTest, KeysAndStickAddUpToNoMoreThanFullSpeed) {
    struct Case {
        std::vector<std::string> keys;
        Vec2 stick;
        float speed; // m/s
    };
    // Uncapped, W and D together would give 4.5 times the root of 2, about 6.4 m/s. Half a stick
    // gives half the speed, and S cancels a stick pushed fully forwards.
    for (const auto& [keys, stick, speed] : {Case{{"W", "D"}, {0.0f, 0.0f}, 4.5f}, Case{{"Up"}, {1.0f, 0.0f}, 4.5f},
                                             Case{{}, {0.5f, 0.0f}, 2.25f}, Case{{"S"}, {0.0f, 1.0f}, 0.0f}}) {
        SCOPED_TRACE(speed);
        // From here 4.5 m in any direction still ends on the floor, at 9.5 m from the middle at
        // most.
        walker->GetTransform().SetPosition({-5.0f, 0.0f, -5.0f});
        RunFrames(2);
        walker->MoveInput = stick;
        const Vec3 start = Position();
        HoldKeys(keys, 1.0);
        walker->MoveInput = Vec2(0.0f);
        // The walk lasts a second, so metres equal m/s. The stick is still held in the frame after
        // the release, worth up to 4.5 / 60 = 0.075 m, which the tolerance covers.
        EXPECT_NEAR(glm::length(math::Flat(Position() - start)), speed, 0.1f);
    }
}

TEST_F(PlayerCharacterTest, AJumpRisesAboutAMetreAndOnlyFromTheGround) {
    walker->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    RunFrames(1);
    ASSERT_FALSE(Grounded());
    walker->RequestJump(); // in the air: dropped
    ASSERT_TRUE(RunUntil([&] { return Grounded(); }, 2.0));
    // A request remembered from the air would fire on landing and have the walker well off the
    // floor by now.
    RunFor(0.2);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);

    const float standing = Position().y;
    walker->RequestJump();
    float highest = standing;
    int airborneFrames = 0;
    RunFrames(1);
    // The cap of 120 frames ends the loop if the walker does not land; the flight time then fails
    // at 2 s.
    while (!Grounded() && airborneFrames < 120) {
        highest = std::max(highest, Position().y);
        ++airborneFrames;
        RunFrames(1);
    }
    EXPECT_NEAR(highest - standing, 1.06f, 0.1f); // a little more in steps of a frame than in theory
    EXPECT_NEAR(airborneFrames / 60.0f, 0.65f, 0.06f);
}

TEST_F(PlayerCharacterTest, ATouchTooSmallToCountNeitherTurnsNorMovesTheWalker) {
    const Quat facing = walker->GetTransform().Rotation();
    const Vec3 start = Position();
    // Taken in proportion, this input would give 0.04 m/s, or 4 cm in the second, eight times what
    // is allowed below.
    walker->MoveInput = {0.009f, 0.0f};
    RunFor(1.0);
    EXPECT_LT(math::Angle(facing, walker->GetTransform().Rotation()), 0.01f);
    EXPECT_LT(glm::distance(start, Position()), 0.005f);

    // A real push turns it towards where it goes, at most 540 degrees a second.
    walker->MoveInput = {1.0f, 0.0f};
    // Six frames are 0.1 s, and 540 degrees a second times 0.1 s is 54.
    RunFrames(6);
    EXPECT_NEAR(math::Angle(facing, walker->GetTransform().Rotation()), 54.0f, 1.0f);
}

TEST_F(PlayerCharacterTest, TheViewBobsOnlyWalkingOnTheGroundInFirstPerson) {
    const Vec3 rest = walker->FirstPersonAnchor()->LocalPosition();
    // Returns the largest offset from rest within a second, since a bob passes through its rest
    // position and one sample could miss it.
    const auto swing = [&] {
        float most = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames(1);
            most = std::max(most, glm::distance(rest, walker->FirstPersonAnchor()->LocalPosition()));
        }
        return most;
    };
    walker->GetTransform().SetPosition({-8.0f, 0.0f, -8.0f});
    walker->MoveInput = {0.0f, 1.0f};
    EXPECT_LT(swing(), 1e-4f);
    walker->GetTransform().SetPosition({-8.0f, 0.0f, -8.0f});
    walker->SetFirstPerson(true);
    EXPECT_GT(swing(), 0.005f);
    walker->MoveInput = {0.0f, 0.0f};
    RunFor(1.0);
    EXPECT_LT(glm::distance(rest, walker->FirstPersonAnchor()->LocalPosition()), 1e-3f);
}

TEST_F(PlayerCharacterTest, AWalkerWhoFallsOutOfTheWorldIsPutBackOnTheGroundItLeft) {
    walker->GetTransform().SetPosition({8.0f, 0.0f, 0.0f});
    RunFrames(2);
    walker->MoveInput = {1.0f, 0.0f};
    ASSERT_TRUE(
        RunUntil([&] { return log.Contains("[PlayerCharacterController] Fell below Y=-5; respawned at"); }, 5.0));
    // Less than a metre of floor is left ahead, so a push still held would carry the walker over
    // the edge again within the next quarter of a second.
    walker->MoveInput = Vec2(0.0f);
    // Not on the edge, where the capsule still touched the floor with its middle over the drop.
    EXPECT_LT(Position().x, 10.0f);
    // Beyond 9 m means near the place where it left the floor, not x = 8 where the test set it
    // down.
    EXPECT_GT(Position().x, 9.0f);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
    RunFor(0.5);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f); // standing, not falling on
    EXPECT_TRUE(Grounded());
}

} // namespace
} // namespace tolvane
