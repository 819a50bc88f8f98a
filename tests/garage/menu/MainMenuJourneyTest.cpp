/*
 * Plays the garage menu as a player would, by clicks, keys and waiting: buying, ads, distance
 * claims, repairs, the mode choice and the framing of the car beside its cards. StartInGarage
 * starts the game; options are set before it, save values after it, and a second call shows what
 * the save has kept. The checks compare what is on the screen, what SaveManager holds and which
 * events were reported. The fixtures build on one another, from browsing and cinematics to crashed
 * cars and, separately, shapes of screen.
 */
#include "engine/canvas/CanvasRect.h"
#include "engine/core/Provider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/hud/DamageGaugeView.h"
#include "garage/garage/GarageManager.h"
#include "garage/menu/MainMenuScreen.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "services/ads/HouseAds.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/widgets/EnhancedButton.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/damage/VehicleDamagePersistence.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/damage/VertexDamagePainter.h"

namespace tolvane {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// The garage's menu, played from the first car of the registry, which is free: the second is sold for 3,000 gold,
/// the third for two rewarded ads and the fourth for 5 km driven.
class MainMenuJourney : public JourneyTest {
protected:
    static constexpr VehicleID GoldCar = VehicleID::GTR_R35;
    static constexpr VehicleID AdsCar = VehicleID::RX7;
    static constexpr VehicleID DistanceCar = VehicleID::SilviaS15;
    static constexpr int GoldCarPrice = 3000;

    // The reference cast throws if the provider holds another kind of network, so a test can't go
    // on with the wrong one.
    static HouseAds& Network() { return dynamic_cast<HouseAds&>(Provider<AdNetwork>::Get()); }
    static MainMenuScreen& Menu() { return *GameUIManager::Instance()->GetScreen<MainMenuScreen>(); }

    /// Browses with the arrow until the garage shows that car.
    void BrowseTo(VehicleID id) {
        // The loop ends after one round of the registry at the latest, so a car that can't be
        // reached fails the check below instead of hanging the test.
        for (int step = 0; step < VehicleCount && GarageManager::Instance()->CurrentVehicleId() != id; ++step) {
            game->Click("rightArrowButton");
            game->Run(0.3);
        }
        ASSERT_EQ(GarageManager::Instance()->CurrentVehicleId(), id);
        game->Run(1.0);
    }

    /// From the start, with just the gold car's price, until the cinematic that its purchase begins is well under way.
    void BuyTheGoldCarWithItsPrice() {
        StartInGarage();
        SaveManager::SetGold(GoldCarPrice);
        BrowseTo(GoldCar);
        game->Click("buyButton");
        game->UntilView("VehicleUnlockCinematicOverlay", 5.0);
        game->Run(1.0);
    }

    /// Until the cinematic has shown itself out again.
    void SitThroughCinematic() {
        // Waiting for the overlay to appear comes first: the wait for it to be gone would
        // otherwise succeed at once, before the cinematic had begun.
        game->UntilView("VehicleUnlockCinematicOverlay", 5.0);
        EXPECT_TRUE(game->RunUntil([&] { return !game->ShowsView("VehicleUnlockCinematicOverlay"); }, 12.0));
        // Time for the menu to fade back in before its buttons are asked for.
        game->Run(0.6);
    }
};

TEST_F(MainMenuJourney, BuyingWithEnoughGoldUnlocksTheCarForGoodAndCelebratesIt) {
    StartInGarage();
    SaveManager::SetGold(GoldCarPrice + 500);
    BrowseTo(GoldCar);
    EXPECT_TRUE(game->ShowsText("BUY 3,000"));
    EXPECT_TRUE(game->ShowsText("Locked"));
    EXPECT_FALSE(Offers("playButton"));

    // On a locked car with enough gold the Return key buys; 3,500 less 3,000 leaves 500.
    game->PressKey("Return");
    EXPECT_EQ(SaveManager::Gold(), 500);
    EXPECT_TRUE(SaveManager::IsOwned(GoldCar));
    EXPECT_EQ(SaveManager::SelectedVehicle(), GoldCar);
    SitThroughCinematic();
    EXPECT_TRUE(Offers("playButton"));
    EXPECT_FALSE(game->ShowsText("Locked"));
    EXPECT_TRUE(game->ShowsText("500"));

    // Starting again proves that ownership, selection and gold were written to the save and not
    // just held by the running game.
    StartInGarage();
    EXPECT_EQ(GarageManager::Instance()->CurrentVehicleId(), GoldCar);
    EXPECT_EQ(SaveManager::Gold(), 500);
    EXPECT_TRUE(Offers("playButton"));
    const auto purchases = Reported("car_purchase");
    // One event in all: the restart with an owned car doesn't report the purchase a second time.
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_THAT(purchases[0].dump(), HasSubstr("\"gold\""));

    DriveIntoCity();
    ASSERT_NE(game->Car(), nullptr);
    EXPECT_EQ(game->Car()->vehicleID, GoldCar);
}

TEST_F(MainMenuJourney, BuyingWithTooLittleGoldChangesNothingAndSaysWhy) {
    StartInGarage();
    // One gold short, 2,999 against 3,000, so the comparison is tested right at its edge.
    SaveManager::SetGold(GoldCarPrice - 1);
    BrowseTo(GoldCar);
    game->Click("buyButton");
    game->UntilText("Not enough gold to buy", 2.0);
    EXPECT_EQ(SaveManager::Gold(), GoldCarPrice - 1);
    EXPECT_FALSE(SaveManager::IsOwned(GoldCar));
    game->Run(1.0);
    EXPECT_FALSE(game->ShowsView("VehicleUnlockCinematicOverlay"));
    EXPECT_TRUE(Offers("buyButton"));
}

struct AdCase {
    AdOutcome outcome;
    bool granted;
};

class UnlockByAds : public MainMenuJourney, public testing::WithParamInterface<AdCase> {};

TEST_P(UnlockByAds, OnlyGrantedAdsCountAndTheButtonIsAlwaysGivenBack) {
    options.adOutcome = GetParam().outcome;
    StartInGarage();
    BrowseTo(AdsCar);
    EXPECT_TRUE(game->ShowsText("WATCH AD 0/2"));

    game->Click("watchAdsBuyButton");
    // Whatever the ending of the ad, the button must be on offer again; without that a player
    // could not retry.
    EXPECT_TRUE(game->RunUntil([&] { return Offers("watchAdsBuyButton"); }, 20.0));
    EXPECT_EQ(SaveManager::GetVehicleWatchAdCount(AdsCar), GetParam().granted ? 1 : 0);
    // Endings that grant nothing stop here: the count stays at 0 of 2, and the player is told why.
    if (!GetParam().granted) {
        EXPECT_TRUE(game->ShowsText("Rewarded ad was not completed"));
        EXPECT_TRUE(game->ShowsText("WATCH AD 0/2"));
        return;
    }
    EXPECT_TRUE(game->ShowsText("WATCH AD 1/2"));
    game->Run(1.5);
    game->Click("watchAdsBuyButton");
    SitThroughCinematic();
    EXPECT_TRUE(SaveManager::IsOwned(AdsCar));
    EXPECT_TRUE(Offers("playButton"));
    const auto purchases = Reported("car_purchase");
    // Two ads make one purchase, reported once the second completes the unlock.
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_THAT(purchases[0].dump(), HasSubstr("\"rewarded_ads\""));
}

INSTANTIATE_TEST_SUITE_P(Each, UnlockByAds,
                         testing::Values(AdCase{AdOutcome::Instant, true}, AdCase{AdOutcome::Skip, false},
                                         AdCase{AdOutcome::NoFill, false}, AdCase{AdOutcome::Fail, false}));

TEST_F(MainMenuJourney, AnAdWatchedToTheEndCountsForItsCarEvenWhenTheMenuWentMeanwhile) {
    StartInGarage();
    // Set on the live network, as the ad has to last long enough for the menu to be destroyed half
    // a second into it.
    Network().SetOutcome(AdOutcome::House);
    BrowseTo(AdsCar);
    game->Click("watchAdsBuyButton");
    game->Run(0.5);
    // From here the check goes through the save alone: the count has to rise without the screen
    // that began the ad.
    Menu().Object().Destroy();
    EXPECT_TRUE(game->RunUntil([&] { return SaveManager::GetVehicleWatchAdCount(AdsCar) == 1; }, 30.0));
}

TEST_F(MainMenuJourney, ADistanceCarIsClaimedOnceItsKilometresAreDriven) {
    StartInGarage();
    SaveManager::SetDistanceDrivenKm(3);
    BrowseTo(DistanceCar);
    EXPECT_TRUE(game->ShowsText("UNLOCK STATUS: 60%"));
    EXPECT_TRUE(game->ShowsText("3.00 / 5 KM"));
    EXPECT_FALSE(Offers("claimNowButton"));

    // Before this, 3 of 5 km gave 60% and nothing to claim; exactly 5 km is enough, as the limit
    // is inclusive. The short run lets the open menu take up the new distance without a restart.
    SaveManager::SetDistanceDrivenKm(5);
    game->Run(0.2);
    EXPECT_TRUE(game->ShowsText("UNLOCK STATUS: 100%"));
    game->Click("claimNowButton");
    SitThroughCinematic();
    EXPECT_TRUE(SaveManager::IsOwned(DistanceCar));
    EXPECT_TRUE(Reported("car_purchase").empty());
}

TEST_F(MainMenuJourney, SkippingTheCinematicStillBringsTheMenuBack) {
    BuyTheGoldCarWithItsPrice();
    EXPECT_TRUE(game->ShowsText("RONIN X4 UNLOCKED!"));
    // Escape begins the way out rather than cutting it off: the overlay is still there after 0.3
    // seconds, gone by 1.3, and the menu can be used by 1.9.
    game->PressKey("Escape");
    game->Run(0.3);
    EXPECT_TRUE(game->ShowsView("VehicleUnlockCinematicOverlay")); // the way back is never cut short
    game->Run(1.0);
    EXPECT_FALSE(game->ShowsView("VehicleUnlockCinematicOverlay"));
    game->Run(0.6);
    EXPECT_TRUE(Offers("playButton"));
}

TEST_F(MainMenuJourney, ClosingTheCinematicFromOutsideFadesTheMenuBackIn) {
    BuyTheGoldCarWithItsPrice();
    EXPECT_FALSE(Offers("playButton")); // the menu is faded out meanwhile
    // Goes round the cinematic's own ending, so the menu's fade-in has to follow from the overlay
    // closing, whoever closes it.
    GameUIManager::Instance()->CloseAllOverlays();
    game->Run(0.8);
    EXPECT_FALSE(game->ShowsView("VehicleUnlockCinematicOverlay"));
    EXPECT_TRUE(Offers("playButton"));
    game->Run(1.0);
    EXPECT_FALSE(game->ShowsView("VehicleUnlockCinematicOverlay")); // the ended shots don't bring it back
}

TEST_F(MainMenuJourney, PlayLeadsThroughTheModeChoiceIntoTheCity) {
    StartInGarage();
    game->PressKey("Return");
    game->UntilView("ModeSelectScreen", 5.0);
    EXPECT_THAT(game->Buttons(), Contains("multiplayerButton"));
    // Backing out must report no choice: the first mode_selected event, checked below, is the
    // single-player one made later.
    game->PressKey("Escape");
    game->UntilView("MainMenuScreen", 5.0);

    game->PressKey("Return");
    game->UntilView("ModeSelectScreen", 5.0);
    game->PressKey("Return");
    game->UntilView("GameplayScreen");
    ASSERT_NE(game->Car(), nullptr);
    EXPECT_EQ(game->Car()->vehicleID, SaveManager::SelectedVehicle());
    EXPECT_THAT(Reported("mode_selected").at(0).dump(), HasSubstr("\"singleplayer\""));
}

TEST_F(MainMenuJourney, TheSettingsOpenFromTheMenuAndLeadBackToIt) {
    StartInGarage();
    game->Click("settingsButton");
    game->UntilView("SettingsScreen", 5.0);
    game->PressKey("Escape");
    game->UntilView("MainMenuScreen", 5.0);
}

TEST_F(MainMenuJourney, MultiplayerNeedsAConnectionAndStaysOnTheModeChoiceWithout) {
    options.online = false;
    StartInGarage();
    game->Click("playButton");
    game->UntilView("ModeSelectScreen", 5.0);
    game->Click("multiplayerButton");
    game->UntilText("No internet connection.", 2.0);
    EXPECT_TRUE(game->ShowsView("ModeSelectScreen"));
    const auto choices = Reported("mode_selected");
    ASSERT_EQ(choices.size(), 1u);
    // The refused choice is still reported, with blocked as the text "true" and not a JSON
    // boolean.
    EXPECT_EQ(choices[0].value("blocked", ""), "true");
}

TEST_F(MainMenuJourney, AMessageLeftByOnlinePlayIsShownOnceOnTheNextMenu) {
    StartInGarage();
    // Left while a menu is already open, so the detour through the mode choice is needed to open a
    // menu that picks it up.
    MultiplayerManager::Instance()->SetPendingUiError("Room is full.");
    game->Click("playButton");
    game->UntilView("ModeSelectScreen", 5.0);
    game->Click("backButton");
    game->UntilView("MainMenuScreen", 5.0);
    EXPECT_TRUE(game->ShowsText("Room is full."));
    game->Run(6.0);
    EXPECT_FALSE(game->ShowsText("Room is full."));
    // Showing the message also consumed it, so a later menu has nothing to repeat.
    EXPECT_EQ(MultiplayerManager::Instance()->ConsumePendingUiError(), std::nullopt);
}

TEST_F(MainMenuJourney, BrowsingQuicklyReportsOnlyTheCarThePlayerStopsOn) {
    StartInGarage();
    // Opening the garage may already have reported a car, so only the growth from here counts.
    const std::size_t before = Reported("garage_car_viewed").size();
    for (int step = 0; step < 3; ++step) {
        game->PressKey("Right");
        // 0.1 seconds is too short a stay to count as viewed: the second and third cars go by
        // unreported, and the fourth, where the browsing stops, adds the one event.
        game->Run(0.1);
    }
    game->Run(1.0);
    const auto viewed = Reported("garage_car_viewed");
    ASSERT_EQ(viewed.size(), before + 1);
    EXPECT_THAT(viewed.back().dump(), HasSubstr(std::to_string(static_cast<int>(DistanceCar))));
}

/// The free first car, crashed in the city and brought home, where the menu offers to mend it for an ad.
class RepairJourney : public MainMenuJourney {
protected:
    static constexpr VehicleID CrashedCar = VehicleID::Supra;

    std::filesystem::path DamageFile() const { return dataFolder.Path() / "vdmg_Supra.bytes"; }
    static MainVehicleBehaviour& ShownCar() { return *GarageManager::Instance()->CurrentVehicleBehaviour(); }
    // The car must already have its damage receiver; CrashAndGoHome tests for it before calling
    // this.
    static bool ShownCarHasScrapes() {
        return std::ranges::any_of(ShownCar().damageReceiver->painters,
                                   [](const auto& painter) { return painter->HasAnyDamage(); });
    }

    /// Into a car parked ahead, and home again once the dents are written.
    void CrashAndGoHome() {
        StartInGarage();
        DriveIntoCity();
        SetRatingAside();
        game->Place(Pose::Facing({139.5f, 0.1f, -183.0f}, 0.0f));
        // Three seconds on the key carry the car into the parked one; the 2.5 seconds after it
        // leave time for the dents to reach the file.
        game->Key("w", true);
        game->Run(3.0);
        game->Key("w", false);
        game->Run(2.5);
        ASSERT_TRUE(std::filesystem::exists(DamageFile()));
        GoHome();
        ASSERT_EQ(GarageManager::Instance()->CurrentVehicleId(), CrashedCar);
        ASSERT_TRUE(game->RunUntil([&] { return ShownCar().damageReceiver && ShownCarHasScrapes(); }, 3.0));
    }
};

TEST_F(RepairJourney, ADamagedCarShowsItsHealthAndAGrantedAdMendsDentsEngineAndFile) {
    CrashAndGoHome();
    // Read before the repair; a value below 100 shows that the crash hurt the engine as well as
    // the bodywork.
    const float health = VehicleDamageReceiver::PersistedEngineHealth(CrashedCar);
    ASSERT_LT(health, 100.0f);
    EXPECT_FLOAT_EQ(Menu().repairGauge->Health(), health);
    EXPECT_TRUE(Menu().repairAdStateObject->IsActive());
    EXPECT_TRUE(Offers("repairButton"));

    game->Click("repairButton");
    game->UntilText("Vehicle repaired", 5.0);
    // The repair has to reach four places: the live engine, its saved value, the painted dents and
    // the damage file, which is given two seconds to go.
    EXPECT_EQ(ShownCar().damageReceiver->EngineHealth(), 100.0f);
    EXPECT_FALSE(VehicleDamageReceiver::HasPersistedEngineDamage(CrashedCar));
    EXPECT_FALSE(ShownCarHasScrapes());
    game->Run(2.0);
    EXPECT_FALSE(std::filesystem::exists(DamageFile()));
    EXPECT_FALSE(VehicleDamagePersistence::HasPersistedDamage(CrashedCar));
    EXPECT_EQ(Menu().repairGauge->Health(), 100.0f);
    EXPECT_FALSE(Menu().repairAdStateObject->IsActive());
    EXPECT_FALSE(Offers("repairButton")); // nothing left to mend
    const auto repairs = Reported("repair_triggered");
    ASSERT_EQ(repairs.size(), 1u);
    EXPECT_EQ(repairs[0].value("context", ""), "garage_visual");
    EXPECT_EQ(repairs[0].value("method", ""), "rewarded");
}

class RepairNotGranted : public RepairJourney, public testing::WithParamInterface<AdOutcome> {};

TEST_P(RepairNotGranted, MendsNothingAndGivesTheButtonBack) {
    options.adOutcome = GetParam();
    StartInGarage();
    // Saved damage is a fraction: 0.4 leaves 100 * (1 - 0.4) = 60 health. The second start makes
    // the garage read it.
    SaveManager::SetVehicleEngineDamage(CrashedCar, 0.4f);
    StartInGarage();
    EXPECT_FLOAT_EQ(Menu().repairGauge->Health(), 60.0f);

    game->Click("repairButton");
    EXPECT_TRUE(game->RunUntil([&] { return Offers("repairButton"); }, 20.0));
    EXPECT_TRUE(game->ShowsText("Rewarded ad was not completed"));
    EXPECT_FLOAT_EQ(VehicleDamageReceiver::PersistedEngineHealth(CrashedCar), 60.0f);
    EXPECT_TRUE(Reported("repair_triggered").empty());
}

INSTANTIATE_TEST_SUITE_P(Each, RepairNotGranted, testing::Values(AdOutcome::Skip, AdOutcome::NoFill, AdOutcome::Fail));

TEST_F(RepairJourney, RepairWaitsForAWatchAdsFlowAndMendsACarNoLongerShownInTheSaveOnly) {
    StartInGarage();
    SaveManager::SetVehicleEngineDamage(CrashedCar, 0.4f);
    // Two cars with different damage, 60 and 50 health, tell apart which of them a repair touched.
    SaveManager::SetVehicleEngineDamage(AdsCar, 0.5f);
    StartInGarage();

    // The unlock's ad card stays up a while: Repair is not on offer meanwhile, and its key does nothing.
    Network().SetOutcome(AdOutcome::House);
    BrowseTo(AdsCar);
    EXPECT_TRUE(Offers("repairButton"));
    game->Click("watchAdsBuyButton");
    game->Run(0.5);
    EXPECT_FALSE(Menu().repairButton->Interactable());
    // The key meets the same refusal as the button: the checks after the ad still find 50 health
    // and no repair reported.
    game->PressKey("R");
    EXPECT_TRUE(game->RunUntil([&] { return Offers("watchAdsBuyButton"); }, 30.0));
    game->Run(1.0);
    EXPECT_EQ(SaveManager::GetVehicleWatchAdCount(AdsCar), 1);
    EXPECT_FLOAT_EQ(VehicleDamageReceiver::PersistedEngineHealth(AdsCar), 50.0f);
    EXPECT_TRUE(Reported("repair_triggered").empty());
    EXPECT_TRUE(Offers("repairButton"));

    // The repair's ad runs while the garage moves on: the car it was meant for is mended in the save only.
    Network().SetOutcome(AdOutcome::House);
    game->Click("repairButton");
    game->Run(0.5);
    // The repair belongs to the car that was on show at the click. Moving on must not turn it
    // towards the car now shown, nor touch the first car's 60.
    GarageManager::Instance()->ShowNext();
    game->UntilText("Vehicle repaired", 30.0);
    EXPECT_FALSE(VehicleDamageReceiver::HasPersistedEngineDamage(AdsCar));
    EXPECT_NE(GarageManager::Instance()->CurrentVehicleId(), AdsCar);
    EXPECT_FLOAT_EQ(VehicleDamageReceiver::PersistedEngineHealth(CrashedCar), 60.0f);
}

/// A locked car on show, at the shapes of screen on which its card of ways to get it would stand over its nose.
class LockedCarFraming : public MainMenuJourney, public testing::WithParamInterface<IVec2> {
protected:
    // Set in the constructor, so the size is in place before a test starts the game.
    LockedCarFraming() { options.size = GetParam(); }

    /// The box that the shown car's body and wheels take on the screen, in pixels from the bottom left; the flat
    /// shadow under it is not the car.
    static Rect CarOnScreen() {
        const Camera& camera = *Camera::Main();
        // Starts inside out, so the first vertex sets both corners.
        Vec2 low(math::Infinity), high(-math::Infinity);
        const SceneObject& car = GarageManager::Instance()->CurrentVehicleBehaviour()->Object();
        for (const MeshRenderer* renderer : car.GetComponentsInChildren<MeshRenderer>()) {
            if (!renderer->mesh || renderer->WorldBounds().Size().y < 0.05f) {
                continue;
            }
            const Transform& place = renderer->Object().GetTransform();
            // The vertices themselves are projected, as the corners of a bounding box could reach
            // past the body's true outline on the screen.
            for (const Vec3& vertex : renderer->mesh->positions) {
                const Vec2 pixel(camera.WorldToScreen(place.TransformPoint(vertex)));
                low = glm::min(low, pixel);
                high = glm::max(high, pixel);
            }
        }
        return Rect::FromMinMax(low, high);
    }
};

TEST_P(LockedCarFraming, StandsBesideItsCardAsItTurns) {
    StartInGarage();
    BrowseTo(GoldCar);
    game->Run(1.0); // the camera's move
    const Rect card = game->Find("buyArea").at(0)->GetComponent<CanvasRect>()->ScreenRect();
    float left = math::Infinity, right = -math::Infinity;
    // 24 looks half a second apart cover 12 seconds of turning; the outermost edges of them all
    // are kept, since the car's width on the screen changes with its angle.
    for (int look = 0; look < 24; ++look) {
        const Rect car = CarOnScreen();
        left = std::min(left, car.x);
        right = std::max(right, car.x + car.width);
        game->Run(0.5);
    }
    EXPECT_LE(right, card.x) << "the nose never goes under the card as the car turns";
    EXPECT_GE(left, 0.0f) << "nor the tail off the screen";
    // What the eye takes for the car's middle, not the point it turns about, which the nearer nose pushes aside.
    EXPECT_NEAR(0.5f * (left + right), 0.5f * card.x, GetParam().x * 0.02f) << "in the middle of the part left of it";

    // BrowseTo only goes right, so this runs on past the last car and round to the first.
    BrowseTo(VehicleID::Supra); // an owned car stands in the middle again
    game->Run(1.0);
    EXPECT_NEAR(CarOnScreen().Center().x, GetParam().x / 2.0f, GetParam().x * 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Screens, LockedCarFraming,
                         testing::Values(IVec2(1280, 720), IVec2(1024, 768), IVec2(1920, 1080), IVec2(2560, 1080),
                                         IVec2(640, 360)),
                         [](const testing::TestParamInfo<IVec2>& size) {
                             // Gives names such as 1280x720; the x joins the numbers because test
                             // names may hold only letters, digits and underscores.
                             return std::to_string(size.param.x) + "x" + std::to_string(size.param.y);
                         });

/// The upgrade screen frames the shown car left of its panel of figures.
class UpgradeCarFraming : public LockedCarFraming {};

TEST_P(UpgradeCarFraming, StandsClearOfThePanelOfFigures) {
    StartInGarage();
    game->Click("upgradeButton");
    game->UntilView("UpgradeScreen");
    game->Run(1.5); // the camera's move
    const Rect panel = game->Find("statsCard").at(0)->GetComponent<CanvasRect>()->ScreenRect();
    const Rect car = CarOnScreen();
    EXPECT_LE(car.x + car.width, panel.x) << "the nose stands clear of the panel";
    EXPECT_GE(car.x, 0.0f) << "and the tail on the screen";
}

// An instantiation belongs to one fixture by name, so this derived one needs its own list of
// sizes.
INSTANTIATE_TEST_SUITE_P(Screens, UpgradeCarFraming,
                         testing::Values(IVec2(1280, 720), IVec2(1024, 768), IVec2(2560, 1080), IVec2(640, 360)),
                         [](const testing::TestParamInfo<IVec2>& size) {
                             return std::to_string(size.param.x) + "x" + std::to_string(size.param.y);
                         });

} // namespace
} // namespace tolvane
