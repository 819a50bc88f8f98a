/*
 * Checks what an upgrade level costs and what it does to a car. The first two tests use
 * UpgradeConfig alone, as plain arithmetic. The others work on a spawned car: a level goes into
 * SaveManager, SpawnCar makes a car that reads it, and the controller is compared with its stock
 * values. A level must be saved before the spawn, while ApplyLevel changes a car that is already
 * there.
 */
#include "CarBehaviourTest.h"

#include "engine/input/InputFeed.h"
#include "vehicles/behaviours/VehicleUpgradeBehaviour.h"

namespace tolvane {
namespace {

class VehicleUpgradeBehaviourTest : public CarBehaviourTest {
protected:
    VehicleUpgradeBehaviour& Upgrades() const { return *car->vehicleUpgradeBehaviour; }
};

TEST(UpgradeConfigTest, StagePricesAreTensOfGoldFromTheirShareOfTheCarsValue) {
    struct Case {
        std::vector<float> percents;
        int maxStage;
        int stage;
        int value;
        int price;
    };
    const std::vector<float> defaults = UpgradeConfig().StagePricePercents;
    // The first percentage belongs to stage 2, as stage 1 costs nothing. A share of 0.25 of 100 is
    // 2.5 tens, which goes to 2 and so to 20; of 140 it is 3.5 tens, which goes to 4 and so to 40.
    // Stages past the end of a short list use its last entry, as stage 5 does with 0.5.
    for (const Case& row :
         {Case{defaults, 5, 2, 2000, 160}, Case{defaults, 5, 3, 2000, 280}, Case{defaults, 5, 4, 2000, 440},
          Case{defaults, 5, 5, 2000, 640}, Case{defaults, 5, 1, 2000, 0}, Case{defaults, 5, 6, 2000, 0},
          Case{defaults, 5, 2, 50, 10},                               // 0.4 tens round to none, and the least is 10
          Case{{0.25f}, 5, 2, 100, 20}, Case{{0.25f}, 5, 2, 140, 40}, // halves go to even
          Case{{0.1f, 0.5f}, 5, 5, 1000, 500}, Case{{}, 5, 2, 1000, 0}, Case{defaults, 1, 2, 2000, 0},
          Case{defaults, 0, 2, 2000, 0}}) {
        UpgradeConfig config;
        config.StagePricePercents = row.percents;
        config.MaxStage = row.maxStage;
        EXPECT_EQ(config.GetStagePrice(row.stage, row.value), row.price)
            << "stage " << row.stage << " of " << row.maxStage << " at " << row.value;
    }
}

TEST(UpgradeConfigTest, ShiftsGetQuickerByTheLevelButNeverBelowTheFloor) {
    const UpgradeConfig config;
    EXPECT_EQ(config.MaxLevel(), 4);
    // Each level takes a tenth off: 0.35 * 0.8 = 0.28 at level 2. At level 4, 0.2 * 0.6 = 0.12 is
    // raised to the floor of 0.15.
    EXPECT_FLOAT_EQ(config.ShiftDelayFor(0.35f, 2), 0.28f);
    EXPECT_FLOAT_EQ(config.ShiftDelayFor(0.35f, 4), 0.21f);
    EXPECT_FLOAT_EQ(config.ShiftDelayFor(0.2f, 4), 0.15f);
    EXPECT_FLOAT_EQ(config.ShiftDelayFor(0.1f, 4), 0.1f) << "a car that shifts faster keeps its own";
    EXPECT_FLOAT_EQ(config.StatMultiplier(UpgradeStat::EnginePower, 9), 1.28f);
    EXPECT_FLOAT_EQ(config.StatMultiplier(UpgradeStat::ShiftSpeed, 4), 1.0f);
}

TEST_F(VehicleUpgradeBehaviourTest, TheSavedLevelShapesTheCarFromItsStockValuesEveryTime) {
    const struct {
        float maxEngineTorque, brakeTorque, finalRatio, gearShiftingDelay, maxspeed;
    } stock{Controller().maxEngineTorque, Controller().brakeTorque, Controller().finalRatio,
            Controller().gearShiftingDelay, Controller().maxspeed};
    EXPECT_EQ(Upgrades().AppliedLevel(), 0);

    SaveManager::SetVehicleUpgradeLevel(VehicleID::Supra, 9);
    SpawnCar();
    EXPECT_EQ(Upgrades().SavedLevel(), 4) << "held to the stages there are";
    EXPECT_EQ(Upgrades().AppliedLevel(), 4);
    EXPECT_FLOAT_EQ(Controller().maxEngineTorque, stock.maxEngineTorque * 1.28f);
    EXPECT_FLOAT_EQ(Controller().brakeTorque, stock.brakeTorque * 1.32f);
    // The gain in top speed divides here, because a smaller final ratio is the one that lets the
    // car run faster.
    EXPECT_FLOAT_EQ(Controller().finalRatio, stock.finalRatio / 1.16f);
    EXPECT_FLOAT_EQ(Controller().gearShiftingDelay, std::max(0.15f, stock.gearShiftingDelay * 0.6f));
    EXPECT_FLOAT_EQ(Controller().engineTorqueCurve.Evaluate(Controller().maxEngineTorqueAtRPM),
                    stock.maxEngineTorque * 1.28f)
        << "the torque curve is rebuilt";
    EXPECT_FLOAT_EQ(Upgrades().GetDisplayValue(UpgradeStat::MaxSpeed, 4), stock.maxspeed * 1.16f);

    // Built on the level before, this would reach 1.28 * 1.07 * 1.07, about 1.47 times stock.
    Upgrades().ApplyLevel(1);
    Upgrades().ApplyLevel(1);
    EXPECT_FLOAT_EQ(Controller().maxEngineTorque, stock.maxEngineTorque * 1.07f) << "levels never stack";
    EXPECT_FLOAT_EQ(Upgrades().GetDisplayValue(UpgradeStat::EnginePower, 1), stock.maxEngineTorque * 1.07f);
}

TEST_F(VehicleUpgradeBehaviourTest, AnUpgradedCarIsFaster) {
    const auto speedAfter = [this](int level) {
        SaveManager::SetVehicleUpgradeLevel(VehicleID::Supra, level);
        SpawnCar();
        InputFeed::Key("W", true);
        RunFor(12.0);
        InputFeed::Key("W", false);
        return glm::length(Body().Velocity());
    };
    const float stock = speedAfter(0);
    EXPECT_GT(speedAfter(4), stock * 1.05f);
}

TEST_F(VehicleUpgradeBehaviourTest, APurchaseRocksTheCarUnlessItStandsOnADisplay) {
    Upgrades().PlayPurchaseReaction();
    const Vec3 spin = Body().AngularVelocity();
    // The dot product takes the spin about the car's own right axis, so the pitch is measured
    // whichever way the car faces.
    EXPECT_NEAR(glm::dot(spin, Body().GetPose().Right()), -0.45f, 0.05f);

    Body().SetKinematic(true);
    // Clears the spin of the first reaction, so that any found afterwards must come from the
    // second.
    Body().SetAngularVelocity(math::Zero);
    Upgrades().PlayPurchaseReaction();
    EXPECT_EQ(Body().AngularVelocity(), math::Zero);
}

} // namespace
} // namespace tolvane
