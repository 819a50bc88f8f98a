/*
 * Checks which behaviours of a car run, depending on where it is spawned and whether it is wired.
 * Catalogue cars in the city must have their behaviours present and running, while a car outside
 * it keeps only fall recovery and upgrades. A bare object with the same components but no
 * references must report each problem and switch the components off.
 */
#include "CarBehaviourTest.h"

#include "vehicles/behaviours/AirtimeRewardBehaviour.h"
#include "vehicles/behaviours/DriftRewardBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/behaviours/VehicleKmTracker.h"
#include "vehicles/behaviours/VehicleRespawnBehaviour.h"
#include "vehicles/behaviours/VehicleUpgradeBehaviour.h"

namespace tolvane {
namespace {

using MainVehicleBehaviourTest = CarBehaviourTest;

TEST_F(MainVehicleBehaviourTest, EveryCarComesWithItsBehavioursWiredAndRunningInTheCity) {
    for (const CarSpec& spec : CarCatalog::All()) {
        SpawnCar(spec.id);
        const MainVehicleBehaviour& root = *car;
        // Takes any of the reference types and treats a missing behaviour as one that isn't
        // running.
        const auto running = [](const auto& behaviour) { return behaviour && behaviour->IsActiveAndEnabled(); };
        EXPECT_TRUE(running(root.nitroBehaviour)) << spec.displayName;
        EXPECT_TRUE(running(root.driftRewardBehaviour)) << spec.displayName;
        EXPECT_TRUE(running(root.airtimeRewardBehaviour)) << spec.displayName;
        EXPECT_TRUE(running(root.kmTracker)) << spec.displayName;
        EXPECT_TRUE(running(root.vehicleRespawnBehaviour)) << spec.displayName;
        EXPECT_TRUE(running(root.vehicleUpgradeBehaviour)) << spec.displayName;
        EXPECT_FALSE(root.nitroBehaviour->exhausts.empty()) << spec.displayName << " has nowhere to flame";
        // Recovery ends a running boost when it respawns the car, so it has to hold this same
        // car's nitro.
        EXPECT_EQ(root.vehicleRespawnBehaviour->nitroBehaviour, root.nitroBehaviour) << spec.displayName;
    }
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(MainVehicleBehaviourTest, OutsideTheCityOnlyFallRecoveryAndUpgradesRun) {
    // Comes before SpawnCar, so that the car under test is created outside the city.
    LeaveTheCity();
    SpawnCar();
    EXPECT_FALSE(car->driftRewardBehaviour->IsEnabled());
    EXPECT_FALSE(car->airtimeRewardBehaviour->IsEnabled());
    EXPECT_FALSE(car->nitroBehaviour->IsEnabled());
    EXPECT_FALSE(car->kmTracker->IsEnabled());
    EXPECT_TRUE(car->vehicleRespawnBehaviour->IsEnabled());
    EXPECT_TRUE(car->vehicleUpgradeBehaviour->IsEnabled());
}

TEST_F(MainVehicleBehaviourTest, ABehaviourWithoutItsWiringSaysSoAndNeverRuns) {
    // Created inactive, so that the components are all in place before SetActive(true) brings them
    // to life together.
    SceneObject& root = SceneObject::Create("Bare", false);
    root.AddComponent<RigidBody>();
    auto& drift = root.AddComponent<DriftRewardBehaviour>();
    auto& air = root.AddComponent<AirtimeRewardBehaviour>();
    auto& nitro = root.AddComponent<NitroBehaviour>();
    auto& odometer = root.AddComponent<VehicleKmTracker>();
    auto& recovery = root.AddComponent<VehicleRespawnBehaviour>();
    auto& upgrades = root.AddComponent<VehicleUpgradeBehaviour>();
    root.SetActive(true);
    RunFor(0.1);
    // The list's type is spelled out because the six pointers differ in type and a bare braced
    // list couldn't deduce one.
    for (const Component* behaviour :
         std::initializer_list<const Component*>{&drift, &air, &nitro, &odometer, &recovery, &upgrades}) {
        EXPECT_FALSE(behaviour->IsEnabled()) << typeid(*behaviour).name();
    }
    EXPECT_THAT(log.Errors(), testing::Contains(testing::HasSubstr(
                                  "[DriftRewardBehaviour] Bare is missing its controller/body reference; drift rewards "
                                  "disabled. Re-run MainVehicleBehaviour.Validate to wire it.")));
    // One error for each of the six: a behaviour that went on complaining in later steps would
    // raise the count.
    EXPECT_EQ(log.Errors().size(), 6u);
    log.Clear();
}

} // namespace
} // namespace tolvane
