#include "physics/Manoeuvres.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/VehicleUpgradeBehaviour.h"

namespace tolvane {
namespace {

using namespace manoeuvres;

/// What a player buys on the upgrade screen, measured on the flat test ground: the last stage must be felt.
class UpgradedCarTest : public EngineTest, public testing::WithParamInterface<int> {
protected:
    struct Figures {
        float secondsTo100 = 0.0f;
        float stoppingDistance = 0.0f; // m, from 100 km/h
    };

    /// The car as it comes, or with every stage bought.
    Figures Measure(bool upgraded) {
        Figures figures;
        figures.secondsTo100 = SprintTo100(Track(upgraded));
        figures.stoppingDistance = BrakeFrom100(Track(upgraded)).distance;
        return figures;
    }

    static void Note(const std::string& name, float value) { RecordProperty(name, fmt::format("{:.4g}", value)); }

private:
    TestTrack& Track(bool upgraded) {
        RestartEngine();
        TestTrack& track = _track.emplace(static_cast<VehicleID>(GetParam()), [](Vexo_CarControllerV4& car) {
            car.Object().AddComponent<VehicleUpgradeBehaviour>().controller = &car;
        });
        if (upgraded) {
            auto& upgrades = *track.car->Object().GetComponent<VehicleUpgradeBehaviour>();
            upgrades.ApplyLevel(upgrades.Config().MaxLevel());
            track.Run(0.5);
        }
        return track;
    }

    std::optional<TestTrack> _track;
};

TEST_P(UpgradedCarTest, TheLastStageReaches100SoonerAndStopsShorter) {
    const Figures stock = Measure(false);
    const Figures upgraded = Measure(true);
    Note("stock_0_100_s", stock.secondsTo100);
    Note("upgraded_0_100_s", upgraded.secondsTo100);
    Note("stock_stop_m", stock.stoppingDistance);
    Note("upgraded_stop_m", upgraded.stoppingDistance);
    ASSERT_LT(stock.secondsTo100, 15.0f);
    // A tenth of a second and half a metre are what a player notices on the runway.
    EXPECT_LT(upgraded.secondsTo100, stock.secondsTo100 - 0.1f);
    EXPECT_LT(upgraded.stoppingDistance, stock.stoppingDistance - 0.5f);
}

// A light coupe, a heavy off-roader and a supercar.
INSTANTIATE_TEST_SUITE_P(ThreeKindsOfCar, UpgradedCarTest,
                         testing::Values(static_cast<int>(VehicleID::Supra), static_cast<int>(VehicleID::G63),
                                         static_cast<int>(VehicleID::Huayra)),
                         [](const auto& info) { return ToString(static_cast<VehicleID>(info.param)); });

} // namespace
} // namespace tolvane
