#include "engine/canvas/CanvasQuery.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "garage/garage/GarageManager.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {
namespace {

/// A new player's first sitting, from the garage into the city and back, played through pointers and keys alone: the
/// free car, a coin and its offer, the pause and settings screens, the garage's second car bought with what was won,
/// and then a fresh start that finds all of it still there.
class FirstDriveJourney : public JourneyTest {
protected:
    static constexpr int StartingGold = 150;
    static constexpr int CoinReward = 1000;
    static constexpr int SecondCarPrice = 3000;

    float Speed() const { return game->Car()->vehicleController->speed; }

    /// Full throttle from where the car is, then the brake until it stands.
    void DriveAndStop() {
        game->Key("w", true);
        ASSERT_TRUE(game->RunUntil([&] { return Speed() > 60.0f; }, 15.0));
        EXPECT_TRUE(game->ShowsText("KM/H"));
        game->Key("w", false);
        game->Key("s", true);
        ASSERT_TRUE(game->RunUntil([&] { return Speed() < 1.0f; }, 15.0));
        game->Key("s", false);
        game->Run(0.5);
    }

    /// The coin on Harbour Avenue, and the offer that follows, taken with Enter.
    void TakeCoinAndItsOffer() {
        game->Place(Pose::Facing({7.6f, 0.0f, -183.0f}, 180.0f));
        game->Run(0.3);
        const int before = SaveManager::Gold();
        game->Key("w", true);
        ASSERT_TRUE(game->RunUntil([&] { return SaveManager::Gold() == before + CoinReward; }, 6.0));
        game->Key("w", false);
        game->UntilView("ClaimGoldMultiplierWithAdsOverlay", 2.0);
        EXPECT_TRUE(game->ShowsText("x5"));
        game->PressKey("Return");
        ASSERT_TRUE(game->RunUntil([&] { return SaveManager::Gold() == before + 5 * CoinReward; }, 10.0))
            << "the ad ends at once in these tests, and pays four times the coin again";
        game->Run(1.0);
    }

    /// Escape pauses; the settings screen turns the shadows down; back, and home to the garage.
    void ChangeSettingsOnTheWayHome() {
        game->PressKey("Escape");
        game->UntilView("PauseScreen", 3.0);
        const double pausedAt = Time::PreciseNow();
        game->Run(1.0);
        EXPECT_EQ(Time::PreciseNow(), pausedAt) << "the pause stops the game";

        game->Click("settingsButton");
        game->UntilView("SettingsScreen", 3.0);
        game->Click("shadowOptionsLow");
        game->Run(0.3);
        EXPECT_EQ(SaveManager::ShadowQuality(), 0);
        game->PressKey("Escape");
        game->UntilView("PauseScreen", 3.0);

        game->Click("homeButton");
        game->UntilView("MainMenuScreen");
        game->Run(1.0);
    }

    void BuySecondCar() {
        game->Click("rightArrowButton");
        ASSERT_TRUE(
            game->RunUntil([] { return GarageManager::Instance()->CurrentVehicleId() == VehicleID::GTR_R35; }, 5.0));
        game->Run(1.0);
        game->Click("buyButton");
        game->UntilView("VehicleUnlockCinematicOverlay", 5.0);
        ASSERT_TRUE(game->RunUntil([&] { return !game->ShowsView("VehicleUnlockCinematicOverlay"); }, 15.0));
        game->Run(1.0);
    }
};

TEST_F(FirstDriveJourney, FromTheGarageIntoTheCityAndBackAndAllOfItIsThereNextTime) {
    StartInGarage();
    EXPECT_EQ(SaveManager::Gold(), StartingGold);
    EXPECT_TRUE(game->ShowsText("Kestrel GT"));

    DriveIntoCity();
    CloseRating();
    ASSERT_TRUE(game->Car());
    EXPECT_EQ(game->Car()->vehicleID, VehicleID::Supra);
    TakeCoinAndItsOffer();
    DriveAndStop();
    ChangeSettingsOnTheWayHome();

    BuySecondCar();
    const int goldLeft = StartingGold + 5 * CoinReward - SecondCarPrice;
    EXPECT_EQ(SaveManager::Gold(), goldLeft);
    EXPECT_TRUE(SaveManager::IsOwned(VehicleID::GTR_R35));
    DriveIntoCity();
    CloseRating();
    EXPECT_EQ(game->Car()->vehicleID, VehicleID::GTR_R35);

    game->Key("w", true);
    game->Run(2.0);
    game->Key("w", false);
    Start(); // a new run of the game on the same data folder, as after quitting
    game->UntilView("MainMenuScreen");
    game->Run(1.0);
    EXPECT_EQ(SaveManager::Gold(), goldLeft);
    EXPECT_TRUE(SaveManager::IsOwned(VehicleID::GTR_R35));
    EXPECT_EQ(SaveManager::SelectedVehicle(), VehicleID::GTR_R35);
    EXPECT_EQ(SaveManager::ShadowQuality(), 0);
    EXPECT_EQ(GarageManager::Instance()->CurrentVehicleId(), VehicleID::GTR_R35);
}

/// The same road on a phone: the on-screen pedals drive and the HUD's buttons are tapped.
class FirstDriveByTouch : public FirstDriveJourney {
protected:
    FirstDriveByTouch() { options.touch = true; }
};

TEST_F(FirstDriveByTouch, TheOnScreenControlsDriveTheCarAndTheButtonsLeadHome) {
    StartInCity();
    CloseRating();
    game->Key("w", true);
    game->Run(2.0);
    game->Key("w", false);
    EXPECT_LT(Speed(), 1.0f) << "with touch, the keyboard doesn't drive";

    const std::optional<CanvasQuery::Target> gas = CanvasQuery::Find("gasButton");
    ASSERT_TRUE(gas);
    const Vec2 finger(gas->center.x, static_cast<float>(Screen::Height()) - gas->center.y);
    game->Finger(1, PointerPhase::Down, finger);
    EXPECT_TRUE(game->RunUntil([&] { return Speed() > 40.0f; }, 10.0)) << "the pedal under a finger drives";
    game->Finger(1, PointerPhase::Up, finger);
    game->Run(1.0);

    GoHome();
    EXPECT_TRUE(game->ShowsView("MainMenuScreen"));
    EXPECT_EQ(SaveManager::Gold(), StartingGold);
}

} // namespace
} // namespace tolvane
