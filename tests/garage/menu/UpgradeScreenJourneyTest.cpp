/*
 * Plays the upgrade screen through the running game: clicks and keys go in, and the results are
 * read from the save, the texts on screen, the car on the turntable and the reported events. The
 * fixture opens the screen with a chosen sum of gold and reads the shown car's torque, so a
 * purchase can be checked both in the save and on the car. Other tests enter through the menu
 * themselves, because they need the camera, the window or a broken car prepared before the screen
 * opens. Views are waited for before the next click, since the menu and the upgrade screen both
 * have a button named "upgradeButton".
 */
#include "engine/canvas/CanvasRect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "garage/garage/GarageManager.h"
#include "garage/garage/GarageOrbitCameraController.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/behaviours/VehicleUpgradeBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {
namespace {

/// The upgrade screen, opened from the garage's menu on the first car, which the registry values at 2,000 gold.
class UpgradeScreenJourney : public JourneyTest {
protected:
    static constexpr VehicleID FirstCar = VehicleID::Supra;

    // The gold is set once the garage runs and before the screen opens. The click here is on the
    // menu's button; after UntilView the same name means the button that buys.
    void OpenUpgrades(int gold) {
        StartInGarage();
        SaveManager::SetGold(gold);
        game->Click("upgradeButton");
        game->UntilView("UpgradeScreen", 5.0);
    }

    // Looked up at each call, as the car on show can change within a test and a new start makes
    // new objects.
    static MainVehicleBehaviour& ShownCar() { return *GarageManager::Instance()->CurrentVehicleBehaviour(); }
    static float ShownTorque() { return ShownCar().vehicleController->maxEngineTorque; }
};

TEST_F(UpgradeScreenJourney, EveryStageIsBoughtOnceForItsPriceUpToTheLastAndTheCarFeelsIt) {
    // The four prices add up to 1,520, so 1,545 gold must end at exactly 25; a stage charged twice
    // or at another price would show in the rest.
    constexpr int Gold = 160 + 280 + 440 + 640 + 25;
    OpenUpgrades(Gold);
    const float stockTorque = ShownTorque();
    EXPECT_TRUE(game->ShowsText("STAGE 1"));
    EXPECT_TRUE(game->ShowsText("UPGRADE  160"));

    int spent = 0;
    // Each pair is the price paid and the label shown after it. The gold goes 1,545, 1,385, 1,105,
    // 665, and both checks come before more time is run, so the purchase must count at the click.
    for (const auto& [price, stage] :
         {std::pair{160, "STAGE 2"}, std::pair{280, "STAGE 3"}, std::pair{440, "STAGE 4"}}) {
        game->Click("upgradeButton");
        spent += price;
        EXPECT_EQ(SaveManager::Gold(), Gold - spent);
        EXPECT_TRUE(game->ShowsText(stage));
        game->Run(0.6);
    }
    EXPECT_TRUE(game->ShowsText("UPGRADE  640"));
    EXPECT_GT(ShownTorque(), stockTorque) << "the car on show takes each stage at once";

    // The last stage, hammered: the first press buys it and the rest find nothing left to sell.
    game->Click("upgradeButton");
    game->PressKey("Return");
    game->PressKey("Return");
    game->Run(0.6);
    EXPECT_EQ(SaveManager::Gold(), 25);
    // The saved level counts purchases from 0 while the label counts stages from 1, so level 4
    // reads "STAGE 5".
    EXPECT_EQ(SaveManager::GetVehicleUpgradeLevel(FirstCar), 4);
    EXPECT_TRUE(game->ShowsText("STAGE 5"));
    EXPECT_TRUE(game->ShowsText("MAX"));
    EXPECT_FLOAT_EQ(ShownTorque(), stockTorque * 1.28f);

    const auto purchases = Reported("upgrade_purchase");
    ASSERT_EQ(purchases.size(), 4u);
    // The event carries the stage that was reached, 5, and not the saved level, 4.
    EXPECT_EQ(purchases[3].dump(), R"({"car_id":1,"price_gold":640,"stage":5})");

    StartInGarage();
    EXPECT_EQ(ShownCar().vehicleUpgradeBehaviour->AppliedLevel(), 4) << "kept, and applied to the car again";
}

TEST_F(UpgradeScreenJourney, AfterTheCustomizationHasTurnedToThePlateItShowsTheCarFromWhereTheMenuDid) {
    StartInGarage();
    GarageOrbitCameraController& camera = *GarageOrbitCameraController::Instance();
    const float menuHeading = camera.Heading();
    // The side of the car that the camera looks at: +1 its nose, -1 its tail.
    const auto seenFrom = [&] {
        // Height is flattened away and the length made 1, so the dot product is the cosine of the
        // angle from the nose: above 0.3 is within about 73 degrees of it, below -0.9 within about
        // 26 degrees of the tail.
        const Transform& car = ShownCar().GetTransform();
        return glm::dot(math::Normalized(math::Flat(camera.GetTransform().Position() - car.Position())), car.Forward());
    };
    ASSERT_GT(seenFrom(), 0.3f);

    game->Click("customizeButton");
    game->UntilView("CustomizationScreen", 5.0);
    game->Click("platesCategoryButton");
    game->Run(1.0);
    ASSERT_LT(seenFrom(), -0.9f) << "the plate is edited from behind";
    game->Click("backButton");
    game->Run(1.0);
    game->Click("backButton");
    game->UntilView("MainMenuScreen", 5.0);
    game->Click("upgradeButton");
    game->UntilView("UpgradeScreen", 5.0);
    game->Run(1.0);
    // DeltaAngle compares across the full turn, so headings of 359 and 1 degrees count as 2 apart.
    EXPECT_NEAR(math::DeltaAngle(camera.Heading(), menuHeading), 0.0f, 1.0f);
    EXPECT_GT(seenFrom(), 0.3f);
}

TEST_F(UpgradeScreenJourney, TheCarStaysWholeLeftOfThePanelWhenTheWindowIsResizedUnderIt) {
    const IVec2 before = Screen::Size();
    StartInGarage();
    // Side on, where the car is widest on the screen.
    GarageOrbitCameraController::Instance()->FocusOnCar({1.0f, 0.0f, 0.0f}, 10.0f, 1.0f, 0.1f, Ease::Linear);
    game->Run(0.5);
    game->Click("upgradeButton");
    game->UntilView("UpgradeScreen", 5.0);
    game->Run(1.0);
    // Where the nose and the tail are drawn, in pixels from the left, and where the panel begins.
    const auto span = [] {
        const Camera& camera = *Camera::Main();
        const Transform& car = ShownCar().GetTransform();
        // The nose can be drawn on either side of the tail, so both ends are projected and then
        // sorted into left and right.
        const float nose = camera.WorldToScreen(car.Position() + car.Forward() * 2.3f).x;
        const float tail = camera.WorldToScreen(car.Position() - car.Forward() * 2.3f).x;
        return std::pair{std::min(nose, tail), std::max(nose, tail)};
    };
    const auto panelLeft = [this] {
        return game->Find("statsCard").at(0)->GetComponent<CanvasRect>()->ScreenRect().Min().x;
    };

    // A narrow 4:3 window, a very wide one and 16:9, each given a second to settle. The panel's
    // edge is read again for each, as the layout moves it.
    for (const IVec2& size : {IVec2(960, 720), IVec2(2560, 1080), IVec2(1280, 720)}) {
        Screen::SetSize(size);
        game->Run(1.0);
        const auto [left, right] = span();
        EXPECT_GT(left, 0.0f) << size.x << "x" << size.y;
        EXPECT_LT(right, panelLeft()) << size.x << "x" << size.y;
    }
    Screen::SetSize(before);
}

TEST_F(UpgradeScreenJourney, TooLittleGoldSaysSoAndChargesNothing) {
    // One gold short of the first price, 160.
    OpenUpgrades(159);
    game->Click("upgradeButton");
    game->UntilText("Not enough gold", 2.0);
    EXPECT_EQ(SaveManager::Gold(), 159);
    EXPECT_EQ(SaveManager::GetVehicleUpgradeLevel(FirstCar), 0);
    EXPECT_TRUE(game->ShowsText("STAGE 1"));

    game->Click("backButton");
    game->UntilView("MainMenuScreen", 5.0);
}

TEST_F(UpgradeScreenJourney, ACarThatFailedToLoadIsNotSoldTheStagesOfTheCarBeforeIt) {
    StartInGarage();
    const VehicleID next = VehicleID::GTR_R35;
    SaveManager::AddOwned(next);
    // The two cars get different levels, 3 and 0, so a sale based on the wrong car would show. The
    // gold is plenty, so a lack of it can't be what stops the sale.
    SaveManager::SetVehicleUpgradeLevel(FirstCar, 3);
    SaveManager::SetGold(100000);
    // The next car cannot be made, so the first one stays on the turntable under the next one's name.
    VehicleContainer::Instance()->vehicles[1].MainBehaviour = {};
    game->Click("rightArrowButton");
    game->Run(1.0);
    // The state under test: the selection has moved on while the turntable still holds the first
    // car.
    ASSERT_EQ(GarageManager::Instance()->CurrentVehicleId(), next);
    ASSERT_EQ(ShownCar().vehicleID, FirstCar);

    game->Click("upgradeButton");
    game->UntilView("UpgradeScreen", 5.0);
    game->Click("upgradeButton");
    game->Run(1.0);
    EXPECT_EQ(SaveManager::Gold(), 100000);
    EXPECT_EQ(SaveManager::GetVehicleUpgradeLevel(next), 0) << "nothing is bought on the level of another car";
    EXPECT_EQ(SaveManager::GetVehicleUpgradeLevel(FirstCar), 3);
}

} // namespace
} // namespace tolvane
