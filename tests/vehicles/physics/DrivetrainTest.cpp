#include "TestTrack.h"
#include "shell/save/SaveManager.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"

namespace tolvane {
namespace {

/// What every car of the catalog does away from a keyboard's full throttle: a trigger held part way, a worn engine,
/// nitro beyond the engine's top speed and reverse. The figures are recorded as test properties, as in DrivingTest.
class DrivetrainTest : public EngineTest, public testing::WithParamInterface<int> {
protected:
    TestTrack& FreshTrack(TestTrack::Equipment equipment = TestTrack::Equipment::Chassis) {
        RestartEngine();
        return _track.emplace(static_cast<VehicleID>(GetParam()), nullptr, equipment);
    }

    static float Noted(const std::string& name, float value) {
        RecordProperty(name, fmt::format("{:.4g}", value));
        return value;
    }

    static void HoldTrigger(float throttle) { InputFeed::Control("gamepad/rightTrigger", throttle); }
    static void HoldBrake(float brake) { InputFeed::Control("gamepad/leftTrigger", brake); }
    /// Flat out until the car reaches that share of its top speed: the seconds it took, 40 if it never did.
    static float FlatOutTo(TestTrack& track, float share) {
        HoldTrigger(1.0f);
        return track.RunUntil([&] { return track.Speed() >= share * track.car->maxspeed; }, 40.0);
    }

    /// A fresh track tilted to the grade, with the car parked on it facing uphill.
    TestTrack& OnARamp(float grade) {
        TestTrack& track = FreshTrack();
        const Quat slope = math::Euler(-std::atan(grade) * math::RadToDeg, 0.0f, 0.0f);
        track.ground->GetTransform().SetPose({slope * Vec3(0.0f, -5.0f, 0.0f), slope});
        for (const float heading : {0.0f, 180.0f}) {
            track.Place({slope * Vec3(400.0f, 0.05f, 400.0f), slope * math::Euler(0.0f, heading, 0.0f)});
            if (track.car->Rigid().GetPose().Forward().y > 0.0f) {
                break;
            }
        }
        track.car->Park();
        track.Run(1.0);
        return track;
    }

private:
    std::optional<TestTrack> _track;
};

TEST_P(DrivetrainTest, ShiftsUpToItsTopGearAtAnySteadyThrottleAndNeverBackDown) {
    for (const float throttle : {0.3f, 0.5f, 0.75f}) {
        const std::string name = fmt::format("topGear{:.0f}", throttle * 100.0f);
        TestTrack& track = FreshTrack();
        const int topGear = static_cast<int>(std::ssize(track.car->gears)) - 1;
        int downshifts = 0;
        int gear = 0;
        const auto watch = [&] {
            downshifts += track.car->currentGear < gear ? 1 : 0;
            gear = track.car->currentGear;
            return gear == topGear;
        };
        HoldTrigger(throttle);
        const float seconds = track.RunUntil(watch, 90.0);
        track.RunUntil(
            [&] {
                watch();
                return false;
            },
            20.0);
        HoldTrigger(0.0f);
        EXPECT_LT(Noted(name, seconds), 90.0f)
            << name << " got no further than gear " << track.extremes.gear + 1 << " at " << track.Speed()
            << " km/h and " << track.car->engineRPM << " rpm";
        EXPECT_EQ(downshifts, 0) << name << ": the gearbox hunts on level ground";
        EXPECT_EQ(track.car->currentGear, topGear) << name << ": it cruises in its top gear";
    }
}

/// A trigger pressed home after a gentle cruise: the gearbox goes down no further than the highest gear in which the
/// road speed turns the engine at its shift-down revs or more, the car is faster half a second later, and the needle
/// never falls under idle.
TEST_P(DrivetrainTest, KicksDownIntoAGearThatPullsAndGainsSpeedAtOnce) {
    for (const float cruise : {0.3f, 0.5f}) {
        const std::string name = fmt::format("kickdown{:.0f}", cruise * 100.0f);
        TestTrack& track = FreshTrack();
        Vexo_CarControllerV4& car = *track.car;
        float lowestRPM = math::Infinity;
        const auto watchRevs = [&] {
            lowestRPM = track.Speed() > 1.0f ? std::min(lowestRPM, car.engineRPM) : lowestRPM;
            return false;
        };
        HoldTrigger(cruise);
        track.RunUntil(watchRevs, 14.0);

        const float cruiseSpeed = track.Speed();
        const int cruiseGear = car.currentGear;
        const auto roadRPM = [&](int gear) {
            return cruiseSpeed / static_cast<float>(car.gears.at(static_cast<std::size_t>(gear)).maxSpeed) *
                   car.maxEngineRPM;
        };
        int pulling = cruiseGear;
        while (pulling > 0 && roadRPM(pulling) < car.gearShiftDownRPM) {
            --pulling;
        }
        int lowestGear = cruiseGear;
        double time = 0.0;
        float speedAfterHalfASecond = 0.0f;
        HoldTrigger(1.0f);
        track.RunUntil(
            [&] {
                watchRevs();
                lowestGear = std::min(lowestGear, car.currentGear);
                speedAfterHalfASecond = time <= 0.5 ? track.Speed() : speedAfterHalfASecond;
                time += track.frameSeconds;
                return false;
            },
            1.5);
        HoldTrigger(0.0f);

        EXPECT_GE(lowestGear, pulling) << name << ": from gear " << cruiseGear + 1 << " at " << cruiseSpeed
                                       << " km/h it fell to gear " << lowestGear + 1 << ", where gear " << pulling + 1
                                       << " pulls at " << roadRPM(pulling) << " rpm";
        EXPECT_GT(Noted(name + "Gain", speedAfterHalfASecond - cruiseSpeed), 0.0f)
            << name << ": from " << cruiseSpeed << " km/h in gear " << cruiseGear + 1;
        EXPECT_GE(Noted(name + "LowestRPM", lowestRPM), car.minEngineRPM) << name << ": the needle under idle";
    }
}

/// Lifting off at speed and pressing half way again: the gearbox has already found its gear, so the car pulls at
/// once, with no change up that cuts the power right after the press.
TEST_P(DrivetrainTest, PressedAgainAfterALiftItPullsWithoutAChangeUp) {
    TestTrack& track = FreshTrack();
    Vexo_CarControllerV4& car = *track.car;
    HoldTrigger(1.0f);
    ASSERT_LT(track.RunUntil([&] { return track.Speed() >= 0.4f * car.maxspeed; }, 30.0), 30.0f);
    HoldTrigger(0.0f);
    track.Run(2.0);

    const float liftedSpeed = track.Speed();
    int changesUp = 0;
    int gear = car.currentGear;
    HoldTrigger(0.5f);
    track.RunUntil(
        [&] {
            changesUp += car.currentGear > gear ? 1 : 0;
            gear = car.currentGear;
            return false;
        },
        1.5);
    EXPECT_EQ(changesUp, 0) << "at " << liftedSpeed << " km/h";
    track.Run(1.5);
    HoldTrigger(0.0f);
    EXPECT_GT(Noted("repressGain", track.Speed() - liftedSpeed), 0.0f) << "at " << liftedSpeed << " km/h";
}

/// A thumb never holds a trigger quite still. A wobble about a steady press is driven as that press: the gearbox
/// starts no change that it then ends in the gear that it left, each of which cuts the power for nothing.
TEST_P(DrivetrainTest, AWobblingTriggerDrivesAsTheSteadyPressItWobblesAbout) {
    const auto drive = [&](float wobble, int& idleChanges) {
        TestTrack& track = FreshTrack();
        Vexo_CarControllerV4& car = *track.car;
        bool changing = false;
        int from = 0;
        double time = 0.0;
        track.RunUntil(
            [&] {
                HoldTrigger(0.5f + (static_cast<int>(time / 0.1) % 2 == 0 ? wobble : -wobble));
                time += track.frameSeconds;
                if (car.changingGear && !changing) {
                    from = car.currentGear;
                } else if (!car.changingGear && changing && car.currentGear == from) {
                    ++idleChanges;
                }
                changing = car.changingGear;
                return false;
            },
            30.0);
        HoldTrigger(0.0f);
        return track.Speed();
    };
    int steadyIdle = 0;
    int wobblingIdle = 0;
    const float steady = drive(0.0f, steadyIdle);
    const float wobbling = drive(0.06f, wobblingIdle);
    EXPECT_EQ(Noted("wobbleIdleChanges", static_cast<float>(wobblingIdle)), 0.0f);
    EXPECT_GE(Noted("wobbleSpeed", wobbling), 0.95f * steady) << "steady " << steady << " km/h";
    EXPECT_EQ(steadyIdle, 0);
}

/// Slowed from its top gear to a crawl, by a hard or a light brake or by rolling out, a car has changed down on the
/// way, as an automatic does: at a crawl it is in first, and pressing the throttle again it pulls away with no
/// change down first, which would cut the power just as it sets off.
TEST_P(DrivetrainTest, SlowedToACrawlItIsInFirstAndPullsAwayWithoutAChange) {
    const struct {
        const char* name;
        float brake;
        double seconds;
    } slowdowns[]{{"hardBrake", 1.0f, 15.0}, {"lightBrake", 0.25f, 40.0}, {"rollOut", 0.0f, 120.0}};
    for (const auto& [name, brake, seconds] : slowdowns) {
        TestTrack& track = FreshTrack();
        Vexo_CarControllerV4& car = *track.car;
        ASSERT_LT(FlatOutTo(track, 0.5f), 40.0f) << name;
        const int fastGear = car.currentGear;
        HoldTrigger(0.0f);
        HoldBrake(brake);
        const float crawl = track.RunUntil([&] { return track.Speed() < 3.0f; }, seconds);
        HoldBrake(0.0f);
        ASSERT_LT(crawl, seconds) << name << ": the car never slowed to a crawl";
        track.Run(0.5); // whatever change was under way ends
        EXPECT_EQ(car.currentGear, 0) << name << ": from gear " << fastGear + 1 << " it crawls at " << track.Speed()
                                      << " km/h in gear " << car.currentGear + 1;

        int changesDown = 0;
        int gear = car.currentGear;
        HoldTrigger(1.0f);
        track.RunUntil(
            [&] {
                changesDown += car.currentGear < gear ? 1 : 0;
                gear = car.currentGear;
                return false;
            },
            1.0);
        HoldTrigger(0.0f);
        EXPECT_EQ(changesDown, 0) << name << ": it changed down as it set off";
    }
}

/// Half a trigger gives about half the push of a full one. From a standstill, half a trigger takes the car up a ramp
/// as steep as the stunt park's run-ups (13 degrees), and 0.3 of one up their steep last metres (17 degrees), instead
/// of holding it there or letting it roll back down.
TEST_P(DrivetrainTest, HalfATriggerPullsHalfAsHardAsAFullOneAndALightOneClimbsARamp) {
    const auto speedAfter = [&](float trigger) {
        TestTrack& track = FreshTrack();
        HoldTrigger(trigger);
        track.Run(3.0);
        HoldTrigger(0.0f);
        return track.Speed();
    };
    const float full = speedAfter(1.0f);
    const float half = speedAfter(0.5f);
    EXPECT_GE(Noted("halfTrigger", half / full), 0.5f) << half << " km/h in 3 s, and " << full << " flat out";

    const struct {
        float trigger;
        float grade;
        float climbs; // km/h after 3 s
    } ramps[]{{0.5f, 0.23f, 5.0f}, {0.3f, 0.3f, 1.5f}};
    for (const auto& [trigger, grade, climbs] : ramps) {
        TestTrack& track = OnARamp(grade);
        HoldTrigger(trigger);
        track.Run(3.0);
        HoldTrigger(0.0f);
        const std::string name = fmt::format("climb{:.0f}Up{:.0f}", trigger * 100.0f, grade * 100.0f);
        EXPECT_GT(Noted(name, track.ForwardSpeed()), climbs) << name << ": km/h up the ramp";
    }
}

/// Too light a foot to climb the stunt park's steepest ramp holds the car there, or lets it creep back at a walk, in
/// first gear: the gear engaged against the way the car rolls holds it as a stalled engine would. Taken as though it
/// drove up the ramp, the rolling back closed the clutch, wound the engine up and changed up through the gears, and the
/// car ran away backwards, to 100 km/h in 20 s.
TEST_P(DrivetrainTest, ALightFootHoldsACarOnARampThatItCannotClimb) {
    for (const float trigger : {0.1f, 0.15f, 0.2f}) {
        const std::string name = fmt::format("rollBack{:.0f}Up30", trigger * 100.0f);
        TestTrack& track = OnARamp(0.3f);
        HoldTrigger(trigger);
        track.Run(2.0);
        float slowest = math::Infinity;
        int highestGear = 0;
        track.RunUntil(
            [&] {
                slowest = std::min(slowest, track.ForwardSpeed());
                highestGear = std::max(highestGear, track.car->currentGear);
                return false;
            },
            10.0);
        HoldTrigger(0.0f);
        EXPECT_GT(Noted(name, slowest), -1.5f) << name << ": km/h up the ramp, at the worst";
        EXPECT_TRUE(slowest > 0.0f || highestGear == 0) << name << ": rolling back in gear " << highestGear + 1;
    }
}

/// Braked hard or lightly from a high gear, or rolling with no pedal down, an automatic changes down on the way, so
/// that the road never turns the engine slower than a little over its idle in the gear that it is in: no crawl in a
/// high gear with the engine lugging, and whatever speed the car is left at, the gear pulls there.
TEST_P(DrivetrainTest, SlowingItChangesDownOnTheWayAndNeverLugsTheEngine) {
    for (const float brake : {1.0f, 0.5f, 0.25f, 0.0f}) {
        const std::string name =
            brake > 0.0f ? fmt::format("brakeLowestRPM{:.0f}", brake * 100.0f) : std::string("rollOutLowestRPM");
        TestTrack& track = FreshTrack();
        Vexo_CarControllerV4& car = *track.car;
        ASSERT_LT(FlatOutTo(track, 0.6f), 40.0f) << name;
        const int fastGear = car.currentGear;
        HoldTrigger(0.0f);
        HoldBrake(brake);
        float lowest = math::Infinity;
        int lowestGear = fastGear;
        float lowestAt = 0.0f;
        track.RunUntil(
            [&] {
                const float roadRPM = track.Speed() / static_cast<float>(car.CurrentGear().maxSpeed) * car.maxEngineRPM;
                if (!car.changingGear && roadRPM < lowest) {
                    lowest = roadRPM;
                    lowestGear = car.currentGear;
                    lowestAt = track.Speed();
                }
                return track.Speed() < 20.0f;
            },
            120.0);
        HoldBrake(0.0f);
        EXPECT_GE(Noted(name, lowest), 1.25f * car.minEngineRPM)
            << name << ": from gear " << fastGear + 1 << " it was in gear " << lowestGear + 1 << " at " << lowestAt
            << " km/h";
    }
}

TEST_P(DrivetrainTest, LimpsOnAWornEngineAndStandsOnADeadOne) {
    const struct {
        float health;
        bool drives;
    } cases[]{{19.0f, true}, {6.0f, true}, {5.0f, false}, {0.0f, false}};
    for (const auto& [health, drives] : cases) {
        TestTrack& track = FreshTrack(TestTrack::Equipment::AsInTheCity);
        VehicleDamageReceiver& receiver = *track.car->Object().GetComponent<MainVehicleBehaviour>()->damageReceiver;
        receiver.SetEngineDamageFromNetwork(1.0f - health / 100.0f);
        ASSERT_NEAR(receiver.EngineHealth(), health, 0.01f);
        track.Drive("W", 30.0);
        if (drives) {
            EXPECT_GE(track.extremes.gear, 2) << health << " health: it still shifts";
            EXPECT_GE(Noted(fmt::format("limp{:.0f}", health), track.extremes.speed), 0.5f * track.car->maxspeed)
                << health << " health";
        } else {
            EXPECT_LT(track.extremes.speed, 1.0f) << health << " health: a dead engine gives no throttle";
            EXPECT_EQ(track.car->launched, 0.0f) << health << " health: a dead engine launches";
        }
    }
}

TEST_P(DrivetrainTest, KeepsItsRevsWithinTheMaximumAtTopSpeedAndUnderNitro) {
    TestTrack& track = FreshTrack(TestTrack::Equipment::AsInTheCity);
    SaveManager::SetNitroCount(1);
    float highest = 0.0f;
    const auto watch = [&] {
        highest = std::max({highest, track.car->engineRPM, track.car->engineRPMRaw});
        return false;
    };
    track.Hold("W");
    track.RunUntil(watch, 45.0);
    const float atTopSpeed = highest;
    ASSERT_TRUE(track.car->Object().GetComponent<NitroBehaviour>()->TryActivate());
    track.RunUntil(watch, 6.0);

    const float maximum = track.car->maxEngineRPM;
    EXPECT_GE(Noted("rpmAtTop", atTopSpeed), 0.95f * maximum) << "the run reaches the limiter";
    EXPECT_LE(Noted("rpmWithNitro", highest), maximum);
}

TEST_P(DrivetrainTest, ReversesUpToItsCapAndNoFaster) {
    TestTrack& track = FreshTrack();
    const float cap = 0.65f * static_cast<float>(track.car->gears.front().maxSpeed);
    float fastest = 0.0f;
    track.Hold("S");
    track.RunUntil(
        [&] {
            fastest = std::max(fastest, -track.ForwardSpeed());
            return false;
        },
        12.0);
    EXPECT_LE(Noted("reverseTop", fastest), cap);
    EXPECT_GE(fastest, 0.95f * cap);
}

INSTANTIATE_TEST_SUITE_P(EveryCar, DrivetrainTest, testing::Range(1, VehicleCount + 1),
                         [](const auto& info) { return ToString(static_cast<VehicleID>(info.param)); });

} // namespace
} // namespace tolvane
