/*
 * Spawns small levels from the game's real event pieces and checks how they are sorted, reused and
 * triggered, along with the lookup of levels by number and the bounds of an event area. Each
 * spawning test lays its pieces in a row with LevelOf and hands the level to the runtime, which
 * puts the pieces under the root and parks them under the pool when they are no longer needed.
 * Where a trigger is tested, DriveThrough sends a car-like body through the piece, since reports
 * come from physics contact.
 */
#include "gameplay/events/LevelRuntime.h"
#include "content/GameLayers.h"
#include "content/events/EventLevels.h"
#include "content/events/EventPieces.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ObjectTemplate.h"
#include "gameplay/events/EventArea.h"
#include "gameplay/events/EventLevelContainer.h"
#include "gameplay/events/LevelData.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

/// The real pieces, spawned under a root of their own.
class LevelRuntimeTest : public EngineTest {
protected:
    // The pool is switched off, so whatever is parked under it is inactive along with it.
    LevelRuntimeTest() {
        GameLayers::Configure();
        pool.SetActive(false);
    }

    /// A level of the given pieces, in a row along +Z.
    static LevelData LevelOf(const std::vector<std::shared_ptr<ObjectTemplate>>& pieces) {
        LevelData level;
        level.name = "Test";
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // The index sets the distance: piece 0 stands at z = 0 and piece 4 at z = 40. A null
            // piece is passed on as it is, which the sorting test uses.
            level.placements.emplace_back(pieces[i], Vec3(0.0f, 0.0f, 10.0f * static_cast<float>(i)), Vec3(0.0f),
                                          Vec3(1.0f));
        }
        return level;
    }

    /// A body with the car's tag that drives through the piece.
    void DriveThrough(const LevelObject& piece) {
        SceneObject& car = SceneObject::Create("Car");
        car.SetTag("Vehicle");
        car.SetLayer(GameLayers::Vehicle);
        car.AddComponent<BoxCollider>().size = {1.8f, 1.2f, 4.2f};
        auto& body = car.AddComponent<RigidBody>();
        // Starts 6 m before the piece. The box is 1.2 m high, so a centre at 0.7 m keeps its
        // underside 0.1 m clear of the piece's base, and without gravity it stays at that height.
        body.Teleport({piece.GetTransform().Position() + Vec3(0.0f, 0.7f, -6.0f), math::Identity});
        body.useGravity = false;
        body.SetVelocity({0.0f, 0.0f, 10.0f});
        // At 10 m/s an unhindered body covers 15 m, from 6 m before the piece to 9 m past it.
        RunFor(1.5);
        car.Destroy();
        // Gives the removal a frame to go through before another body is made.
        RunFrames(1);
    }

    // The pool has to be declared before the runtime, whose initializer takes its address; members
    // are set up in the order in which they are declared.
    SceneObject& pool = SceneObject::Create("EventLevelPool");
    SceneObject& root = SceneObject::Create("EventLevelRoot");
    LevelRuntime runtime{Ref<SceneObject>(&pool)};
};

// The second start gate is spawned like the rest but does not replace the first as marker.
TEST_F(LevelRuntimeTest, PiecesAreSortedByRoleAndTheFirstStartIsTheMarker) {
    const LevelData level = LevelOf({EventPieces::StartGate(), EventPieces::Cone(), EventPieces::StartGate(),
                                     EventPieces::Ramp(), EventPieces::FinishArch(), EventPieces::Barrier()});
    runtime.Spawn(&level, &root);
    ASSERT_TRUE(runtime.IsSpawned());
    EXPECT_EQ(runtime.Spawned().size(), 6u);
    EXPECT_EQ(runtime.StartMarker(), runtime.Spawned()[0]);
    EXPECT_EQ(runtime.Obstacles().size(), 2u);
    EXPECT_EQ(runtime.Finishes().size(), 1u);
    EXPECT_EQ(runtime.Spawned()[4]->GetTransform().Position(), Vec3(0.0f, 0.0f, 40.0f));

    // Spawned over the first level without a Despawn. The old marker must not survive into a level
    // that has none, and a missing piece is logged by its index while the rest goes on.
    const LevelData bare = LevelOf({EventPieces::Cone(), nullptr});
    runtime.Spawn(&bare, &root);
    EXPECT_FALSE(runtime.StartMarker());
    EXPECT_TRUE(log.Contains("has no piece at placement 1"));
}

// Spawning over a spawned level has to put the old pieces back first; otherwise the root would
// hold six children here and not three.
TEST_F(LevelRuntimeTest, SpawningAgainReusesThePiecesAndDespawningParksThemInThePool) {
    const LevelData level = LevelOf({EventPieces::Cone(), EventPieces::Cone(), EventPieces::FinishArch()});
    runtime.Spawn(&level, &root);
    const std::vector<Ref<LevelObject>> first = runtime.Spawned();
    runtime.Spawn(&level, &root);
    EXPECT_EQ(root.Children().size(), 3u) << "one set of pieces";
    std::vector<Ref<LevelObject>> second = runtime.Spawned();
    // The pool may hand the copies out in another order, so both lists are sorted and compared as
    // sets.
    std::ranges::sort(second);
    std::vector<Ref<LevelObject>> sorted = first;
    std::ranges::sort(sorted);
    EXPECT_EQ(second, sorted) << "the same copies, from their pools";

    runtime.Despawn();
    EXPECT_FALSE(runtime.IsSpawned());
    EXPECT_TRUE(root.Children().empty());
    EXPECT_EQ(pool.Children().size(), 3u);
    runtime.Despawn(); // nothing spawned: only resets
    EXPECT_TRUE(runtime.Spawned().empty());
}

// Drives the row twice, first with nothing armed and then arming each piece just before its own
// drive. The start gate is armed as well and still reports nothing.
TEST_F(LevelRuntimeTest, OnlyAnArmedFinishOrObstacleReportsTheCar) {
    const LevelData level = LevelOf({EventPieces::StartGate(), EventPieces::Barrier(), EventPieces::FinishArch()});
    runtime.Spawn(&level, &root);
    std::vector<std::string> reported;
    for (const Ref<LevelObject>& piece : runtime.Spawned()) {
        piece->VehicleEntered.Add([&](LevelObject& entered) { reported.push_back(EnumName(entered.Role())); });
    }
    for (const Ref<LevelObject>& piece : runtime.Spawned()) {
        DriveThrough(*piece);
    }
    EXPECT_TRUE(reported.empty()) << "none was armed";
    for (const Ref<LevelObject>& piece : runtime.Spawned()) {
        // Armed one at a time because the body overshoots: its front can end 9 + 2.1 = 11.1 m past
        // the piece, which reaches the next one 10 m on. That one is not armed yet and so adds no
        // report of its own.
        piece->Arm();
        DriveThrough(*piece);
    }
    EXPECT_THAT(reported, testing::ElementsAre("Obstacle", "Finish"));
}

// Numbers start at 1. With five levels, 0 wraps back to level 5 and 7 wraps round to level 2. A
// type without levels gives an empty result and a log line.
TEST_F(LevelRuntimeTest, LevelNumbersWrapBothWays) {
    EventLevels::Register();
    const auto levels = EventLevelContainer::Instance();
    ASSERT_TRUE(levels);
    for (const EventType type : {EventType::TimeTrial, EventType::JumpChallenge}) {
        const int count = levels->GetLevelCount(type);
        ASSERT_EQ(count, 5);
        EXPECT_EQ(levels->GetLevel(type, 0), levels->GetLevel(type, count));
        EXPECT_EQ(levels->GetLevel(type, count + 2), levels->GetLevel(type, 2));
        EXPECT_EQ(levels->GetLevel(type, 1)->LevelNumber(), 1);
    }
    EXPECT_EQ(levels->GetLevelCount(EventType::WatchAndEarn), 0);
    EXPECT_FALSE(levels->GetLevel(EventType::WatchAndEarn, 1));
    EXPECT_TRUE(log.Contains("No levels authored for WatchAndEarn"));
}

TEST_F(LevelRuntimeTest, AnAreaContainsNoPointWhileItIsSwitchedOff) {
    SceneObject& object = SceneObject::Create("Area");
    object.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    object.AddComponent<BoxCollider>().size = Vec3(4.0f);
    EventArea& area = object.AddComponent<EventArea>();
    RunFrames(1);
    // The box reaches 2 m from its middle. A point at 2.05 m still counts and one at 2.2 m does
    // not, so the area allows a little slack at its edge.
    EXPECT_TRUE(area.ContainsPoint({5.0f, 1.0f, 2.05f}));
    EXPECT_FALSE(area.ContainsPoint({5.0f, 1.0f, 2.2f}));
    EventArea::SetAllActive(false);
    EXPECT_FALSE(area.ContainsPoint({5.0f, 1.0f, 0.0f}));
    // The areas are switched on again first, so the last check rests on the disabled collider
    // alone.
    EventArea::SetAllActive(true);
    object.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(area.ContainsPoint({5.0f, 1.0f, 0.0f}));
}

} // namespace
} // namespace tolvane
