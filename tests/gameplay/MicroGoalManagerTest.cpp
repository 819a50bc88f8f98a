/*
 * Plays micro goals in the running city to check that they complete, pay, and time out when they
 * should. Use switches off the city's own manager and puts in one that holds a single goal; its
 * events are counted in completed and expired. The tests then drive by key, drive into things, or
 * move the car's body at a set speed with Glide, and wait on those counts. A new goal kind needs a
 * row in GoalRuns to be played here.
 */
#include "gameplay/goals/MicroGoalManager.h"

#include "content/city/CityPlan.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/goals/MicroGoalDefinition.h"
#include "gameplay/goals/MicroGoalPanelWidget.h"
#include "gameplay/rewards/RewardSourceReporter.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"

namespace tolvane {
namespace {

/// A goal of one kind, and how the player gets it done in the city.
struct GoalRun {
    MicroGoalType kind;
    float target;
    float secondary;
    // The fixture is named before it is defined, which is enough for a reference. The functions
    // are run later, when the class is complete.
    std::function<void(class MicroGoalJourney&)> play;
};

/// The city as the player finds it, with its goals replaced by a single slot that holds the goal under test.
class MicroGoalJourney : public JourneyTest {
public:
    // Public, along with the two helpers below, because the functions in GoalRuns aren't members
    // and couldn't reach protected ones.
    Driver& Game() { return *game; }
    using JourneyTest::DriftInTheYard;
    using JourneyTest::Hold;

    void DownTheRunway(double seconds) {
        game->Place("RunwayStart");
        Hold("w", seconds);
        Hold("", 0.0);
    }

    // The key stays down until the goal completes or fifteen seconds pass. The result isn't
    // needed, as the test checks the count itself.
    void OffTheKicker() {
        game->Place(Pose::Facing({-565.0f, 0.0f, -40.0f}, 0.0f));
        Hold("w", 0.0);
        (void)game->RunUntil([&] { return completed > 0; }, 15.0);
        Hold("", 0.0);
    }

    /// Runs at something in the way of its line, from a few metres back.
    void DriveInto(const Vec3& target, float runUp, double seconds) {
        // Starts behind the target on the z axis and faces along positive z, so holding the
        // throttle takes the car straight into it. The way between must be clear for the given
        // run-up.
        const Vec3 from = target - Vec3(0.0f, 0.0f, runUp);
        game->Place(Pose::Facing({from.x, target.y, from.z}, 0.0f));
        Hold("w", seconds);
        Hold("", 0.5);
    }

    /// The middle one of the crates in a yard downtown, driven into.
    void KnockDownAProp() {
        const auto& props = CityPlan::Get().props;
        // Finds the prop nearest to a fixed spot instead of using an index, so a change in the
        // order of the plan's props does no harm.
        const auto crate = std::ranges::min_element(
            props, {}, [](const PropPlace& prop) { return glm::distance(prop.position, Vec3(-47.0f, 0.0f, 217.0f)); });
        DriveInto(crate->position, 12.0f, 2.0);
    }

    int completed = 0;
    int expired = 0;

protected:
    void StartWith(const GoalRun& run, float timeout = 120.0f) {
        StartInCity();
        SetRatingAside();
        Use(Goal(run.kind, run.target, run.secondary, timeout));
    }

    static MicroGoalPtr Goal(MicroGoalType kind, float target, float secondary = 0.0f, float timeout = 120.0f) {
        auto goal = std::make_shared<MicroGoalDefinition>();
        goal->goalType = kind;
        goal->targetValue = target;
        goal->secondaryTarget = secondary;
        goal->timeoutSeconds = timeout;
        goal->rewardGold = 70;
        goal->labelFormat = EnumName(kind);
        return goal;
    }

    /// Puts the city's goals aside for a manager with that one goal, which the HUD shows.
    void Use(const MicroGoalPtr& goal) {
        // The order matters. The city's manager goes first, so that the new one can take its
        // place. The new one is built inactive, so that its pool, slot count and listeners are set
        // before it starts. Then the panel is switched off and on to make it pick up the new
        // manager. The 0.3 seconds at the end cover the start delay of 0.1.
        MicroGoalManager::Current()->Object().SetActive(false);
        SceneObject& object = SceneObject::Create("TestGoals", false);
        manager = object.AddComponent<MicroGoalManager>();
        manager->goalPool = {goal};
        manager->slotCount = 1;
        manager->startDelaySeconds = 0.1f;
        manager->GoalCompleted.Add([this](int, const MicroGoalPtr&, int) {
            ++completed;
            // With the pool empty the slot can't be filled with the same goal again, which would
            // raise the count past one.
            manager->goalPool.clear(); // once is enough
        });
        manager->GoalExpired.Add([this](int, const MicroGoalPtr&) { ++expired; });
        object.SetActive(true);
        const Ref<MicroGoalPanelWidget> panel =
            game->Find("microGoalPanel").at(0)->GetComponent<MicroGoalPanelWidget>();
        panel->SetEnabled(false);
        panel->SetEnabled(true);
        game->Run(0.3);
    }

    Ref<MicroGoalManager> manager;
};

class EachGoalKind : public MicroGoalJourney, public testing::WithParamInterface<GoalRun> {
protected:
    // Members, not locals: the listeners below still hear the game that quits after the test.
    bool announced = false;
    int paidHere = 0;
};

TEST_P(EachGoalKind, CompletesFromPlayAndPaysItsReward) {
    const GoalRun& run = GetParam();
    StartWith(run);
    // Play must not begin before the slot is active, or driving done too early wouldn't count.
    ASSERT_TRUE(game->RunUntil([&] { return manager->GetSlot(0).State == MicroGoalManager::SlotState::Active; }, 2.0));
    // A payment's source is reported before its gold is added, so the flag ties the two together.
    // The exchange uses it up, so one report covers one payment. In the CollectCoins run the
    // coin's own gold is thus left out and the goal's 70 remains.
    RewardSourceReporter::OnReported.Add([&](RewardSource source) { announced = source == RewardSource::MicroGoal; });
    SaveManager::OnGoldsAdded.Add([&](int amount) { paidHere += std::exchange(announced, false) ? amount : 0; });

    run.play(*this);

    EXPECT_TRUE(game->RunUntil([&] { return completed > 0; }, 5.0)) << EnumName(run.kind);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(expired, 0);
    EXPECT_EQ(paidHere, 70) << "paid once, as the goal's";
}

// Targets are small, so that a few seconds of play reach them. HoldSpeed is the one row with a
// secondary target.
const GoalRun GoalRuns[] = {
    {MicroGoalType::ReachSpeed, 60.0f, 0.0f, [](MicroGoalJourney& j) { j.DownTheRunway(8.0); }},
    {MicroGoalType::HoldSpeed, 50.0f, 2.0f, [](MicroGoalJourney& j) { j.DownTheRunway(9.0); }},
    {MicroGoalType::DriftDuration, 1.0f, 0.0f, [](MicroGoalJourney& j) { j.DriftInTheYard(); }},
    {MicroGoalType::DriftPoints, 60.0f, 0.0f, [](MicroGoalJourney& j) { j.DriftInTheYard(); }},
    {MicroGoalType::AirTime, 0.6f, 0.0f, [](MicroGoalJourney& j) { j.OffTheKicker(); }},
    {MicroGoalType::DriveDistance, 60.0f, 0.0f, [](MicroGoalJourney& j) { j.DownTheRunway(7.0); }},
    {MicroGoalType::CollectCoins, 1.0f, 0.0f,
     [](MicroGoalJourney& j) { j.DriveInto(CityPlan::Get().coins.front().position, 10.0f, 2.0); }},
    {MicroGoalType::UseNitro, 1.0f, 0.0f, [](MicroGoalJourney& j) { j.Game().PressKey("F"); }},
    {MicroGoalType::DriveNoCrash, 60.0f, 0.0f, [](MicroGoalJourney& j) { j.DownTheRunway(7.0); }},
    {MicroGoalType::DriveNoBrake, 60.0f, 0.0f, [](MicroGoalJourney& j) { j.DownTheRunway(7.0); }},
    {MicroGoalType::DriveNoSteer, 60.0f, 0.0f, [](MicroGoalJourney& j) { j.DownTheRunway(7.0); }},
    {MicroGoalType::WatchRewardedAd, 1.0f, 0.0f, [](MicroGoalJourney& j) { j.Game().Click("watchButton"); }},
    {MicroGoalType::Destructibles, 1.0f, 0.0f, [](MicroGoalJourney& j) { j.KnockDownAProp(); }},
};

// Names each case after its goal kind, so a failure tells which goal broke.
INSTANTIATE_TEST_SUITE_P(Goals, EachGoalKind, testing::ValuesIn(GoalRuns),
                         [](const testing::TestParamInfo<GoalRun>& info) { return EnumName(info.param.kind); });

TEST_F(MicroGoalJourney, ACarWreckedAgainstAWallCompletesTheFullDamageGoal) {
    StartInGarage();
    // Saved before the city loads, since the car takes its damage from the save when it is set up.
    SaveManager::SetVehicleEngineDamage(SaveManager::SelectedVehicle(), 0.94f); // the last run ended badly
    SaveManager::Save();
    DriveIntoCity();
    SetRatingAside();
    Use(Goal(MicroGoalType::ReachFullDamage, 1.0f));
    // Progress is measured against a damage of 0.95, not 1: 0.94 / 0.95 is about 0.989. The
    // tolerance of 0.01 is tight enough to tell that from a plain 0.94.
    ASSERT_NEAR(manager->GetSlot(0).Progress, 94.0f / 95.0f, 0.01f) << "a wreck but for a blow";

    // Across the street into the shop front nearest to the start, from its far kerb.
    const Vec3 start = game->Car()->rigidbody->Position();
    const Vec2 here{start.x, start.z};
    const auto& buildings = CityPlan::Get().buildings;
    // Buildings without a street on their south side get a huge distance, so they lose to those
    // that have one. The car comes from the south and needs a street to run up on.
    const auto shop = std::ranges::min_element(buildings, {}, [&](const Building& building) {
        return building.onStreet[Side::South] ? glm::distance(building.footprint.Center(), here) : 1e9f;
    });
    // The middle of the footprint's southern edge, which DriveInto reaches heading along positive
    // z.
    const Vec3 wall{shop->footprint.Center().x, 0.0f, shop->footprint.y};
    // One impact may be too weak, so there are up to four runs, ending once the goal completes.
    for (int run = 0; run < 4 && completed == 0; ++run) {
        DriveInto(wall, 20.0f, 8.0);
    }
    EXPECT_EQ(completed, 1) << "health " << game->Car()->damageReceiver->EngineHealth();
    EXPECT_TRUE(game->Car()->damageReceiver->IsImmovable());
}

/// Moves the car's body at a set speed along the world's x axis, whatever the wheels say.
class Glide final : public Component {
public:
    float kmh = 0.0f;

private:
    void OnPhysicsStep() override {
        RigidBody& body = *Object().GetComponent<RigidBody>();
        const Pose pose = body.GetPose();
        // Dividing by 3.6 turns km/h into metres per second, and the step length turns that into
        // the distance for one step. At 7.2 km/h that is 2 metres in a second.
        body.MoveTo({pose.position + Vec3(kmh / 3.6f * Time::PhysicsStep, 0.0f, 0.0f), pose.rotation});
    }
};

class StallingGoal : public MicroGoalJourney {
protected:
    Glide& Cruise() {
        StartInCity();
        MainVehicleBehaviour& car = *game->Car();
        // Kinematic, so that wheels, gravity and friction can't alter the speed that Glide sets.
        // Glide is added to the body's own object because it looks for the RigidBody there.
        car.rigidbody->SetKinematic(true);
        return car.rigidbody->Object().AddComponent<Glide>();
    }
};

TEST_F(StallingGoal, AGoalStalledJustAboveWhatWasLastShownStillRunsOutOfTime) {
    Glide& glide = Cruise();
    glide.kmh = 50.0f;
    Use(Goal(MicroGoalType::ReachSpeed, 100.0f, 0.0f, 3.0f));
    game->Run(1.0);
    ASSERT_NEAR(manager->GetSlot(0).Progress, 0.5f, 0.003f);

    // Progress rises from 0.5 to 0.503. So small a gain must not restart the time-out, or a goal
    // could hang on without visibly advancing.
    glide.kmh = 50.3f; // too little to be shown, but more than was
    EXPECT_TRUE(game->RunUntil([&] { return expired > 0; }, 5.0));
    EXPECT_EQ(completed, 0);
}

TEST_F(StallingGoal, AGoalThatKeepsAdvancingNeverRunsOutHoweverLongItTakes) {
    Glide& glide = Cruise();
    // 40 metres at 2 m/s take about 20 seconds against a time-out of 3. Progress grows by a
    // twentieth each second, and that steady gain keeps putting the end off.
    glide.kmh = 7.2f; // 2 m/s
    Use(Goal(MicroGoalType::DriveDistance, 40.0f, 0.0f, 3.0f));
    const float start = Time::Now();
    EXPECT_TRUE(game->RunUntil([&] { return completed > 0; }, 30.0));
    EXPECT_EQ(expired, 0);
    EXPECT_GT(Time::Now() - start, 15.0f) << "far longer than its time-out";
}

/// A car parked in the city, which its body still reports moving by a trace: none of it is driving.
class ParkedCar : public MicroGoalJourney, public testing::WithParamInterface<MicroGoalType> {};

TEST_P(ParkedCar, MakesNoProgressAndRunsOutOfTime) {
    StartInCity();
    SetRatingAside();
    game->Place("RunwayStart");
    // The car drops and rocks a little after being placed. Waiting before Use keeps that movement
    // out of the goal's progress.
    game->Run(2.0); // settled on its wheels
    Use(Goal(GetParam(), 250.0f, 0.0f, 4.0f));
    ASSERT_EQ(manager->GetSlot(0).State, MicroGoalManager::SlotState::Active);

    // Slightly longer than the time-out, so a trace of movement that kept renewing it would fail
    // here.
    EXPECT_TRUE(game->RunUntil([&] { return expired > 0; }, 6.0)) << "time-out 4 s";
    EXPECT_EQ(completed, 0);
    EXPECT_LT(glm::length(game->Car()->rigidbody->Velocity()), MicroGoalManager::RestSpeed) << "the car stood";
}

INSTANTIATE_TEST_SUITE_P(Goals, ParkedCar,
                         testing::Values(MicroGoalType::DriveDistance, MicroGoalType::DriveNoCrash,
                                         MicroGoalType::DriveNoBrake, MicroGoalType::DriveNoSteer,
                                         MicroGoalType::ReachSpeed),
                         [](const testing::TestParamInfo<MicroGoalType>& info) { return EnumName(info.param); });

} // namespace
} // namespace tolvane
