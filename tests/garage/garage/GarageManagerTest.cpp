/*
 * Follows the garage from opening to leaving: which car it starts on, how browsing loads and shows
 * cars, and what remains when a car or the whole registry is missing. The manager keeps two things
 * that move at different speeds: the current id changes with the step itself, while the car on
 * show changes only once the new one stands. The loading spinner covers the time between them.
 * Most tests therefore set the save or the registry first, open the garage, step, and wait before
 * they look at the car.
 */
#include "garage/garage/GarageManager.h"

#include "engine/physics/CastWheel.h"
#include "engine/scene/Transform.h"
#include "garage/garage/GarageTest.h"
#include "shell/save/SaveManager.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {
namespace {

using GarageManagerTest = GarageTest;

// One saved state and the car expected from it; None in selected or owned leaves that part of the
// save unset.
struct StartCase {
    const char* name;
    VehicleID selected;
    VehicleID owned;
    VehicleID shown;
};

class GarageStartTest : public GarageTest, public testing::WithParamInterface<StartCase> {};

TEST_P(GarageStartTest, StartsOnTheSavedCarOrElseTheFirstOwnedOne) {
    // The selected car need not be owned: in the first case the G63 is shown although only the M4
    // is owned. Ownership counts only when nothing is selected, and with neither the Supra is
    // shown.
    SaveManager::SetSelectedVehicle(GetParam().selected);
    if (GetParam().owned != VehicleID::None) {
        SaveManager::AddOwned(GetParam().owned);
    }
    std::vector<VehicleID> announced;
    for (const Scene::Step& step : GarageSceneSteps()) {
        step();
    }
    // The listener has to be added after the scene steps create the manager and before the wait
    // for readiness, or the first announcement could be missed. That is why the steps are run by
    // hand here.
    GarageManager::Instance()->DisplayedVehicleChanged.Add([&](VehicleID id) { announced.push_back(id); });
    garage = GarageManager::Instance();
    Await(garage->WaitUntilReadyAsync());

    EXPECT_EQ(garage->CurrentVehicleId(), GetParam().shown);
    EXPECT_EQ(announced, std::vector{GetParam().shown});
    ASSERT_TRUE(garage->CurrentVehicleBehaviour());
    EXPECT_EQ(garage->CurrentVehicleBehaviour()->vehicleID, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Saves, GarageStartTest,
                         testing::Values(StartCase{"SelectedButLocked", VehicleID::G63, VehicleID::M4, VehicleID::G63},
                                         StartCase{"NothingSelected", VehicleID::None, VehicleID::M4, VehicleID::M4},
                                         StartCase{"NothingOwned", VehicleID::None, VehicleID::None, VehicleID::Supra}),
                         [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(GarageManagerTest, EveryCarDropsOntoItsWheelsOnTheTurntableAndTakesNoInput) {
    OpenGarage();
    // The counter only limits the number of steps; the car itself is advanced by ShowNext, which
    // goes once round the whole registry.
    for (int shown = 0; shown < garage->Count(); ++shown, garage->ShowNext()) {
        ASSERT_TRUE(RunUntilShown());
        const MainVehicleBehaviour& car = *garage->CurrentVehicleBehaviour();
        SCOPED_TRACE(ToString(car.vehicleID));
        const Vexo_CarControllerV4& controller = *car.vehicleController;
        EXPECT_FALSE(controller.canControl);
        const Vec3 placed = car.GetTransform().Position();

        // Put down a little above its springs' rest, the car settles onto them and stays on its spot.
        RunFor(1.5);
        const Vec3 settled = car.GetTransform().Position();
        EXPECT_LT(settled.y, placed.y);
        EXPECT_GT(settled.y, placed.y - 0.1f);
        EXPECT_LT(glm::distance(math::Flat(settled), math::Flat(placed)), 0.01f);
        for (const Ref<Vexo_WheelCollider>& wheel : controller.AllWheelColliders()) {
            EXPECT_TRUE(wheel->WheelCollider().IsGrounded()) << wheel->Name();
        }
    }
}

TEST_F(GarageManagerTest, BrowsingWrapsBothWaysAndKeepsTheNeighboursLoaded) {
    SaveManager::SetSelectedVehicle(Registry()[0].ID);
    OpenGarage();
    // The current car and two neighbours on either side stay loaded, wrapping at the ends of the
    // 15 entries. Around 0 that is 13, 14, 0, 1 and 2; one step back, around 14, it is 12, 13, 14,
    // 0 and 1.
    EXPECT_EQ(LoadedIndices(), (std::vector{0, 1, 2, 13, 14}));

    std::vector<VehicleID> announced;
    garage->DisplayedVehicleChanged.Add([&](VehicleID id) { announced.push_back(id); });
    garage->ShowPrevious();
    // The id follows the step at once; the car on show only once it stands.
    EXPECT_EQ(garage->CurrentVehicleId(), Registry()[14].ID);
    EXPECT_EQ(announced, std::vector{Registry()[14].ID});
    ASSERT_TRUE(RunUntilShown());
    RunFrames(2);
    EXPECT_EQ(LoadedIndices(), (std::vector{0, 1, 12, 13, 14}));

    garage->ShowNext();
    garage->ShowNext();
    EXPECT_EQ(garage->CurrentVehicleId(), Registry()[1].ID);
    ASSERT_TRUE(RunUntilShown());
    RunFrames(2);
    EXPECT_EQ(LoadedIndices(), (std::vector{0, 1, 2, 3, 14}));
}

TEST_F(GarageManagerTest, QuickStepsShowOnlyTheLastCarAndKeepTheSpinnerUntilItStands) {
    SaveManager::SetSelectedVehicle(Registry()[0].ID);
    OpenGarage();
    for (int step = 0; step < 5; ++step) {
        garage->ShowNext();
    }
    EXPECT_EQ(garage->CurrentVehicleId(), Registry()[5].ID);
    EXPECT_TRUE(RuntimeUI::IsLoadingActive());
    // The loaded neighbours stood at once; of the cars that had to be loaded, only the last ever stands.
    const Ref<MainVehicleBehaviour> neighbour = garage->CurrentVehicleBehaviour();
    // Cars 1 and 2 were loaded when the garage opened on 0, so the first two steps were shown
    // directly. Steps 3 to 5 had to load, which leaves car 2 standing while the id is already that
    // of car 5.
    EXPECT_EQ(neighbour->vehicleID, Registry()[2].ID);
    std::vector<VehicleID> spawned;
    // The condition doubles as a recorder: while waiting for the spinner to end it notes each new
    // car on show once, so a brief appearance of car 3 or 4 would be caught.
    ASSERT_TRUE(RunUntil([&] {
        if (const auto car = garage->CurrentVehicleBehaviour();
            car != neighbour && (spawned.empty() || spawned.back() != car->vehicleID)) {
            spawned.push_back(car->vehicleID);
        }
        return !RuntimeUI::IsLoadingActive();
    }));
    EXPECT_EQ(spawned, std::vector{Registry()[5].ID});
    // The reference turns false once its object is destroyed, so the replaced car is gone and not
    // merely hidden.
    EXPECT_FALSE(neighbour);
    RunFrames(2);
    EXPECT_EQ(LoadedIndices(), (std::vector{3, 4, 5, 6, 7}));
}

TEST_F(GarageManagerTest, ACarWithoutATemplateLeavesThePreviousOneAndTheGarageUsable) {
    // The template is removed before the garage opens, so that the very first car it tries to show
    // is the one that cannot be made.
    VehicleContainer::Instance()->vehicles[1].MainBehaviour = {};
    SaveManager::SetSelectedVehicle(Registry()[1].ID);
    OpenGarage();
    EXPECT_TRUE(log.Contains("[GarageManager] No valid template assigned for"));
    EXPECT_FALSE(garage->CurrentVehicleBehaviour());

    garage->ShowNext();
    ASSERT_TRUE(RunUntilShown());
    garage->ShowPrevious();
    // No car for entry 1 will ever stand, so a fixed time is run instead of waiting for one.
    // Afterwards the id names entry 1 while car 2 is still on show.
    RunFor(0.5);
    EXPECT_EQ(garage->CurrentVehicleId(), Registry()[1].ID);
    EXPECT_EQ(garage->CurrentVehicleBehaviour()->vehicleID, Registry()[2].ID);
    EXPECT_FALSE(RuntimeUI::IsLoadingActive());
}

TEST_F(GarageManagerTest, AnEmptyRegistryStillLetsTheMenuOpen) {
    VehicleContainer::Instance()->vehicles.clear();
    OpenGarage();
    EXPECT_TRUE(log.Contains("[GarageManager] No vehicles registered in the VehicleContainer."));
    garage->ShowNext();
    EXPECT_EQ(garage->CurrentVehicleId(), VehicleID::None);
    EXPECT_FALSE(garage->CurrentVehicleBehaviour());
}

TEST_F(GarageManagerTest, LeavingTheGarageDuringALoadTakesTheSpinnerAndTheCarAlong) {
    OpenGarage();
    // Four steps go beyond the two neighbours already loaded, so a load is certain to be under way
    // when the garage is destroyed.
    for (int step = 0; step < 4; ++step) {
        garage->ShowNext();
    }
    ASSERT_TRUE(RuntimeUI::IsLoadingActive());
    const Ref<MainVehicleBehaviour> car = garage->CurrentVehicleBehaviour();
    garage->Object().Destroy();
    // These frames let the destruction take effect and give the interrupted load a chance to
    // resume; it must not bring back the spinner or a car.
    RunFrames(3);
    EXPECT_FALSE(RuntimeUI::IsLoadingActive());
    EXPECT_FALSE(car);
    EXPECT_FALSE(GarageManager::Exists());
}

} // namespace
} // namespace tolvane
