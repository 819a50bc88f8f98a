/*
 * Drives a car at a steady speed and checks how its distance is counted, saved and carried on.
 * Distance gathers as pending kilometres, and whole ones move to SaveManager when a milestone is
 * reached, the game is paused or the behaviour is switched off. The live distance that milestones
 * see joins the saved and the pending part, so a save must not make it jump.
 */
#include "CarBehaviourTest.h"

#include "engine/storage/PreferenceStore.h"
#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "vehicles/behaviours/VehicleKmTracker.h"

namespace tolvane {
namespace {

class VehicleKmTrackerTest : public CarBehaviourTest {
protected:
    VehicleKmTrackerTest() {
        // Tenfold, so that a kilometre is driven in seconds; the first milestone at 3 km.
        UseFallback("MilestonesConfig", R"({"Milestones": [{"ThresholdKm": 3, "RewardGold": 1000}],
                                            "DistanceMultiplier": 10})");
        // The fallback is set before this and before SpawnCar, so that both the milestones and the
        // car start out with it.
        DistanceMilestoneManager::Initialize();
        SpawnCar();
        Hover();
        _settled = Odometer().PendingKm();
    }

    VehicleKmTracker& Odometer() const { return *car->kmTracker; }
    /// Since the test began; the car settled on its wheels before.
    float Counted() const { return Odometer().PendingKm() - _settled; }
    // A running total, so tests compare it before and after rather than expect a fixed value.
    static int Saves() { return PreferenceStore::Current().GetInt("save_counter"); }

    /// Glides at 36 km/h, which counts as a kilometre every 10 s.
    void Cover(double seconds) {
        // 36 km/h is 10 m/s, and tenfold that is 100 m counted a second. The car is stopped again
        // at the end, so that time run afterwards adds no distance.
        Glide(0.0f, 0.0f, 36.0f, true);
        RunFor(seconds);
        Glide(0.0f, 0.0f, 0.0f, true);
        RunFor(0.02);
    }

private:
    float _settled = 0.0f;
};

TEST_F(VehicleKmTrackerTest, WholeKilometresAreSavedWhenTheyReachAMilestoneAndTheFractionWaits) {
    Cover(25.0);
    EXPECT_EQ(SaveManager::DistanceDrivenKm(), 0) << "2.5 km reach no milestone";
    EXPECT_NEAR(Counted(), 2.5f, 0.03f);
    EXPECT_NEAR(DistanceMilestoneManager::LiveDistanceKm(), 2.5f, 0.03f) << "the milestones see them already";

    Cover(5.0);
    // 2.5 + 0.5 km reach the threshold of 3, so the whole kilometres leave the pending part, which
    // falls back to about 0 while the live distance stays at 3.
    EXPECT_EQ(SaveManager::DistanceDrivenKm(), 3);
    EXPECT_NEAR(Odometer().PendingKm(), 0.0f, 0.03f);
    EXPECT_NEAR(DistanceMilestoneManager::LiveDistanceKm(), 3.0f, 0.03f);
}

TEST_F(VehicleKmTrackerTest, ATeleportOrACarThatNobodyDrivesAddsNothing) {
    // Counted as driving, 500 m would be 5 km and pass the milestone.
    Body().Teleport(Pose::Facing(Body().Position() + Vec3(0.0f, 0.0f, 500.0f), 0.0f));
    RunFor(0.1);
    EXPECT_EQ(Counted(), 0.0f);

    // The unary plus turns each lambda into a plain function pointer; without it the two would
    // differ in type and couldn't share a list. Each sets one flag, so either alone must stop the
    // count.
    for (const auto park : {+[](Vexo_CarControllerV4& c) { c.canControl = false; },
                            +[](Vexo_CarControllerV4& c) { c.externalController = true; }}) {
        park(Controller());
        Cover(5.0);
        EXPECT_EQ(Counted(), 0.0f);
        Controller().canControl = true;
        Controller().externalController = false;
    }
}

TEST_F(VehicleKmTrackerTest, PausingSavesTheWholeKilometresAndThePartOfOneThatIsLeft) {
    struct Case {
        double seconds;
        int savedKm;
        float leftKm;
    };
    // The second drive goes on from the 0.7 km of the first.
    for (const Case& row : {Case{7.0, 0, 0.7f}, Case{12.0, 1, 0.9f}}) {
        const int savesBefore = Saves();
        const int kmBefore = SaveManager::DistanceDrivenKm();
        Cover(row.seconds);
        engine->SetSuspended(Engine::Suspension::Minimised, true);
        RunFrames();
        // The second row has 0.7 + 1.2 = 1.9 km pending, which splits into 1 saved and 0.9 left.
        // Neither row reaches the milestone, so it is the pause that saves.
        EXPECT_EQ(SaveManager::DistanceDrivenKm() - kmBefore, row.savedKm) << row.seconds;
        EXPECT_NEAR(SaveManager::DistanceRemainderKm(), row.leftKm, 0.03f) << row.seconds;
        // One save covers both numbers, and it is made even when no whole kilometre is ready.
        EXPECT_EQ(Saves() - savesBefore, 1) << row.seconds;
        engine->SetSuspended(Engine::Suspension::Minimised, false);
        RunFrames();
    }
}

TEST_F(VehicleKmTrackerTest, ACarThatGoesAwaySavesItsKilometresAndTheNextOneGoesOnFromThem) {
    Cover(14.0);
    const int savesBefore = Saves();
    Odometer().SetEnabled(false);
    EXPECT_EQ(SaveManager::DistanceDrivenKm(), 1);
    EXPECT_NEAR(SaveManager::DistanceRemainderKm(), 0.4f, 0.03f);
    EXPECT_EQ(Saves() - savesBefore, 1) << "so that a later run has them too";

    SpawnCar();
    Hover();
    EXPECT_NEAR(DistanceMilestoneManager::LiveDistanceKm(), 1.4f, 0.03f) << "the bar stands where it stood";
    Cover(17.0);
    // The new car starts with 0.4 km pending, so 17 s bring it to 2.1 km, and 2 whole ones join
    // the 1 already saved.
    EXPECT_EQ(SaveManager::DistanceDrivenKm(), 3) << "1 + 0.4 + 1.7 km reach the milestone at 3";
}

} // namespace
} // namespace tolvane
