/*
 * Drives each catalog car through simulated manoeuvres and holds the measured figures against
 * limits. FreshTrack supplies a restarted engine with a new car on it; the manoeuvre helpers then
 * press keys, step frames and return plain structs of measurements. The sprint, flat-out and
 * braking helpers do not position the car, so they need a track on which it still stands at rest
 * at the origin. The others place the car first, which releases the keys and clears the recorded
 * extremes, so they may follow another manoeuvre on the same track.
 */
#include "Manoeuvres.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "gameplay/goals/MicroGoalDefinition.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using namespace manoeuvres;

/// What every car of the catalog must do for a player with a keyboard. The figures are recorded as test properties:
/// run with --gtest_output=json to read them after a change of tuning.
class DrivingTest : public EngineTest, public testing::WithParamInterface<int> {
protected:
    // The reference lasts until the next call, since emplace destroys the previous track. The
    // restart comes first because the track's constructor already creates objects and runs half a
    // second of frames.
    TestTrack& FreshTrack() {
        RestartEngine();
        return _track.emplace(static_cast<VehicleID>(GetParam()));
    }

    // Passes the value through, so it can wrap the operand of an expectation and is recorded even
    // when that fails. A repeated name overwrites the earlier figure, hence the suffixes in loops.
    static float Noted(const std::string& name, float value) {
        RecordProperty(name, fmt::format("{:.4g}", value));
        return value;
    }

    /// The speeds that the city's goals can ask of whatever car the player drives.
    static std::vector<float> GoalSpeeds() {
        std::vector<float> speeds;
        for (const auto& goal : FromJson<std::vector<MicroGoalDefinition>>(Assets::Text("goals/micro_goals.json"))) {
            if (goal.GoalType() == MicroGoalType::ReachSpeed || goal.GoalType() == MicroGoalType::HoldSpeed) {
                speeds.push_back(goal.TargetValue());
            }
        }
        return speeds;
    }

private:
    std::optional<TestTrack> _track;
};

/// A car that nobody drives stays where it stands on the flat, with the handbrake pulled on a grade, and when its
/// driver gets back in on a grade as steep as the stunt park's ramps (13 degrees), facing up or down it, and touches
/// nothing.
TEST_P(DrivingTest, StaysParked) {
    const struct {
        float grade;
        float heading;
        Left left;
    } places[]{{0.0f, 0.0f, Left::Untouched},
               {0.15f, 0.0f, Left::Handbrake},
               {0.15f, 130.0f, Left::Handbrake},
               {0.23f, 0.0f, Left::HandedBack},
               {0.23f, 180.0f, Left::HandedBack}};
    for (const auto& [grade, heading, left] : places) {
        const std::string place = fmt::format("{:.0f}_{:.0f}{}", grade * 100.0f, heading,
                                              left == Left::Handbrake    ? "_handbrake"
                                              : left == Left::HandedBack ? "_handedBack"
                                                                         : "");
        const Parking parking = Park(FreshTrack(), grade, heading, left);
        // Creep is the net shift over a minute, so a car that trembles on the spot would pass it;
        // shake, the largest step within one frame, catches that.
        EXPECT_LT(Noted("creep_" + place, parking.creep), 0.01f) << place;
        EXPECT_LT(Noted("shake_" + place, parking.shake), 0.0005f) << place;
    }
}

TEST_P(DrivingTest, RunsStraightThroughEveryGearToItsTopSpeed) {
    TestTrack& track = FreshTrack();
    // Stays inactive, so its controller keeps the figures as built, whereas the track's car has
    // already woken and run.
    SceneObject& unborn = SceneObject::Create("Template", false);
    const Vexo_CarControllerV4& authored =
        CarChassis::Build(unborn, CarCatalog::Get(static_cast<VehicleID>(GetParam()))).controller;
    EXPECT_NEAR(track.car->maxspeed, authored.maxspeed, 0.01f);
    EXPECT_FALSE(authored.useNOS) << "nitro is the game's own";
    // Balanced comes last and therefore stays selected for the flat-out run below.
    for (const TestTrack::Preset preset : {TestTrack::Preset::Drift, TestTrack::Preset::Balanced}) {
        track.Select(preset);
        EXPECT_EQ(track.car->gearShiftingDelay, authored.gearShiftingDelay) << "a preset must not cap it";
    }

    const FlatOut run = DriveFlatOut(track);
    EXPECT_THAT(Noted("to100", run.secondsTo100), testing::AllOf(testing::Ge(3.0f), testing::Le(9.0f)));
    // The run collects distinct gear indices, so with six gears a skipped third leaves five and
    // fails.
    EXPECT_EQ(run.gears.size(), authored.gears.size());
    EXPECT_GE(Noted("top", run.topSpeed), 0.9f * Noted("maxspeed", authored.maxspeed));
    EXPECT_GE(Noted("runway", run.speedAt900), 0.8f * authored.maxspeed);
    for (const float goal : GoalSpeeds()) {
        EXPECT_GE(run.speedAt900, goal) << "a goal asks for " << goal
                                        << " km/h, and the city's longest straight is this";
    }
    EXPECT_LT(Noted("offLine", run.offLineAt500), 2.0f);
}

TEST_P(DrivingTest, StillFindsEveryGearWithLongerGearingAndMoreTorque) {
    TestTrack& track = FreshTrack();
    const float stockSpeed = track.car->maxspeed;
    track.car->maxEngineTorque *= 1.28f;
    // Dividing the final ratio by 1.16 gives 16% more road speed at the same engine speed: 200
    // km/h could become 232, and the test asks for more than 220.
    track.car->finalRatio /= 1.16f;
    const FlatOut run = DriveFlatOut(track);
    EXPECT_EQ(run.gears.size(), track.car->gears.size());
    EXPECT_GT(run.topSpeed, 1.1f * stockSpeed);
}

TEST_P(DrivingTest, AcceleratesAlikeAtAnyFrameRate) {
    std::vector<float> seconds;
    for (const double rate : {30.0, 60.0, 144.0}) {
        TestTrack& track = FreshTrack();
        track.frameSeconds = 1.0 / rate;
        seconds.push_back(SprintTo100(track));
    }
    // Times of 5.0, 5.05 and 5.1 s give a spread of 0.02. A car that misses 100 km/h returns
    // infinity, which makes the spread infinite or NaN, and both fail.
    EXPECT_LT(Noted("rateSpread", std::ranges::max(seconds) / std::ranges::min(seconds) - 1.0f), 0.03f);
}

TEST_P(DrivingTest, StopsStraightAndThenReverses) {
    TestTrack& track = FreshTrack();
    const Stop stop = BrakeFrom100(track);
    EXPECT_LT(Noted("stop", stop.distance), 50.0f);
    EXPECT_LT(stop.turn, 3.0f);
    EXPECT_GT(Noted("reverse", stop.reverseSpeed), 15.0f);

    track.Drive("W", 4.0);
    // The signed speed matters here: the car enters this step rolling backwards, and Speed() would
    // also accept a car still reversing.
    EXPECT_GT(track.ForwardSpeed(), 15.0f) << "the throttle brakes in reverse, then drives on";
}

TEST_P(DrivingTest, TurnsAndChangesLaneWithoutRollingOrSpinning) {
    for (const std::string pedals : {"W", "", "S"}) {
        const Turn right = TurnAt80(FreshTrack(), pedals, "D");
        EXPECT_LT(Noted("turnSlip" + pedals, right.extremes.slipAngle), 20.0f) << pedals;
        EXPECT_LT(Noted("turnTilt" + pedals, right.extremes.tilt), 8.0f) << pedals;
        EXPECT_GT(right.result, 30.0f) << pedals;
        // The turned angle is absolute, so left and right compare directly.
        EXPECT_NEAR(TurnAt80(FreshTrack(), pedals, "A").result, right.result, 3.0f) << "left and right feel alike";
    }
    for (const std::string pedals : {"W", ""}) {
        const Turn change = ChangeLaneAt150(FreshTrack(), pedals);
        EXPECT_LT(Noted("laneSlip" + pedals, change.extremes.slipAngle), 12.0f) << pedals;
        EXPECT_LT(change.extremes.tilt, 8.0f) << pedals;
        EXPECT_GT(change.result, 2.5f) << pedals;
    }
}

TEST_P(DrivingTest, IsSlowerAndLooserOffTheRoadButKeepsItsLine) {
    const float onAsphalt = TurnAt80(FreshTrack(), "", "D").result;
    for (const char* surface : {"Grass", "Dirt"}) {
        TestTrack& track = FreshTrack();
        track.ground->material = SurfaceMaterial::Named(surface);
        EXPECT_LT(SprintTo100(track), 12.0f) << surface;
        // Reuses the track to keep the surface; placing the car again discards the slip and tilt
        // of the sprint.
        const Turn turn = TurnAt80(track, "W", "D");
        EXPECT_LT(turn.result, onAsphalt) << surface;
        EXPECT_LT(turn.extremes.slipAngle, 30.0f) << surface;
    }
}

TEST_P(DrivingTest, HoldsADriftAndStraightensOnRelease) {
    // The middle speed steers left, so both sides are covered.
    for (const int speed : {40, 70, 130}) {
        const Drift drift = HoldDrift(FreshTrack(), static_cast<float>(speed), speed == 70 ? "A" : "D");
        // Counts the longest unbroken stretch of the eight seconds; a single frame outside the
        // drift window restarts it.
        EXPECT_GE(Noted(fmt::format("drift{}", speed), drift.seconds), 5.0f) << speed;
        EXPECT_LT(Noted(fmt::format("straighten{}", speed), drift.secondsToStraighten), 3.0f) << speed;
        Noted(fmt::format("driftAngle{}", speed), drift.angle);
    }
}

TEST_P(DrivingTest, TakesAKerbADropAndAWall) {
    for (const int heading : {0, 60}) {
        TestTrack& track = FreshTrack();
        const TestTrack::Extremes kerb = MountKerb(track, static_cast<float>(heading));
        EXPECT_LT(Noted(fmt::format("kerb{}", heading), kerb.highest - 0.15f), 0.15f);
        // The pavement is already destroyed, but no frame has run since, so the car is still at
        // the height of its top.
        EXPECT_NEAR(track.Position().y, 0.15f, 0.06f);
        EXPECT_GT(track.Speed(), 100.0f);
        EXPECT_LT(kerb.slipAngle, 5.0f);
        // Needs its own flag because the running maxima and minima ignore NaN.
        EXPECT_TRUE(kerb.finite);
    }

    const TestTrack::Extremes drop = DropFrom5(FreshTrack());
    EXPECT_TRUE(drop.finite);
    // Extremes restart at touchdown, so the lowest point shows how far the car sinks and the
    // highest how far it rebounds.
    EXPECT_GT(drop.lowest, -0.2f);
    EXPECT_LT(Noted("dropBounce", drop.highest), 0.2f);

    for (const int heading : {0, 10, 45, 75}) {
        const Crash crash = HitWall(FreshTrack(), static_cast<float>(heading));
        EXPECT_TRUE(crash.extremes.finite) << heading;
        // At 200 km/h a car covers 0.93 m in a frame, more than the wall's 0.2 m, so it could pass
        // through between two frames; its middle must stay half a metre short of the face.
        EXPECT_LT(crash.farthest, -0.5f) << heading;
        EXPECT_LT(Noted(fmt::format("wall{}", heading), crash.extremes.highest), 1.0f) << heading;
        EXPECT_LT(crash.extremes.tilt, 45.0f) << heading;
    }
}

// The range excludes its end, so the ids run from 1 to VehicleCount. The names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryCar, DrivingTest, testing::Range(1, VehicleCount + 1),
                         [](const auto& info) { return ToString(static_cast<VehicleID>(info.param)); });

} // namespace
} // namespace tolvane
