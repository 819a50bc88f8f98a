/*
 * Plays the city drive through its HUD: pointer clicks and keys go in, and label texts, clickable
 * buttons, the save, the car and the analytics journal are read back. The fixture brings up the
 * city, and the tests then alternate between an action and some simulated time, because the HUD,
 * ads and animations only move on while frames run. Ad results are chosen on the house ad network
 * before the click that starts the ad. Settings, screen size and the save are shared state, so
 * tests set what they depend on. The touch fixture repeats the setup for layout checks, and a last
 * fixture runs the screen without a car or services.
 */
#include "gameplay/screens/GameplayScreen.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/Label.h"
#include "engine/core/Format.h"
#include "engine/core/Provider.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "engine/storage/Files.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/ScreenFit.h"
#include "gameplay/events/EventArea.h"
#include "gameplay/gold/ClaimGoldMultiplierWithAdsOverlay.h"
#include "gameplay/gold/GoldMultiplierAdOffer.h"
#include "gameplay/hud/EngineDamagedBanner.h"
#include "gameplay/hud/GoldWidget.h"
#include "monetization/ads/AdConfigProvider.h"
#include "services/ads/HouseAds.h"
#include "shell/remoteconfig/VarnexConfigCache.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/GameManager.h"
#include "support/CanvasTest.h"
#include "support/JourneyTest.h"
#include "ui/navigation/GameUIManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Settings.h"

#include <charconv>
#include <functional>
#include <set>

namespace tolvane {
namespace {

using testing::Contains;
using testing::Not;

/// The city with the HUD up and the player's car under it, played through pointers and keys.
class GameplayScreenTest : public JourneyTest {
protected:
    void SetUp() override {
        StartInCity();
        // The rating question that greets the city is not what these tests are about.
        SetRatingAside();
    }

    static GameUIManager& Ui() { return *GameUIManager::Instance(); }
    static GameplayScreen& Screen() { return *Ui().GetScreen<GameplayScreen>(); }
    // The cast to a reference throws if another network is registered, so a wrong setup fails at
    // once.
    static HouseAds& Network() { return dynamic_cast<HouseAds&>(Provider<AdNetwork>::Get()); }
    // Asks the game for its car on every call. Tests that clear the controlled vehicle take their
    // own Ref first and go on through that.
    MainVehicleBehaviour& Car() const { return *game->Car(); }
    VehicleDamageReceiver& Damage() const { return *Car().damageReceiver; }

    // Reads the first object of that name and gives an empty string when there is none. An object
    // that is found must have a Label on it or beneath it.
    std::string TextOf(std::string_view name) const {
        const std::vector<SceneObject*> found = game->Find(name);
        return found.empty() ? "" : found.front()->GetComponentInChildren<Label>()->PlainText();
    }
    // Parsing stops at the first character that is no digit, so "5,000" would read as 5; use it
    // for ungrouped numbers only. Text that does not start with a number gives -1.
    int NumberOf(std::string_view name) const {
        const std::string text = TextOf(name);
        int value = -1;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    // Asks for exactly one clickable button of that name, so a missing or resting button and a
    // duplicate both give false.
    bool CanClick(std::string_view button) const { return std::ranges::count(game->Buttons(), button) == 1; }

    // Deals blows until the engine is dead, then waits for the banner. Not for tests in which the
    // banner must stay away, since the wait would fail.
    void BreakEngine() {
        while (!Damage().IsImmovable()) {
            Damage().ApplyEngineDamage(1.0f);
        }
        game->UntilView("EngineDamagedBanner", 5.0);
    }

    // Reads the whole journal afresh, so a check that something is absent covers everything
    // written so far.
    std::string Journal() const { return files::ReadText(dataFolder.Path() / "analytics.jsonl"); }
};

TEST_F(GameplayScreenTest, TheSpeedometerFollowsTheCarWithItsGear) {
    EXPECT_EQ(TextOf("speedText"), "0");
    EXPECT_EQ(TextOf("unitText"), "KM/H");

    game->Key("w", true);
    game->Run(5.0);
    const Vexo_CarControllerV4& controller = *Car().vehicleController;
    EXPECT_GT(controller.speed, 60.0f);
    // The readout refreshes five times a second, so it may lag by a fifth of a second of acceleration.
    EXPECT_NEAR(NumberOf("speedText"), controller.speed, 6.0f);
    // The controller counts gears from zero, the HUD from one.
    EXPECT_EQ(TextOf("gearText"), std::to_string(controller.currentGear + 1));

    game->Key("w", false);
    game->Key("space", true);
    ASSERT_TRUE(game->RunUntil([&] { return controller.speed < 0.5f; }, 20.0));
    // Half a second spans at least two refreshes of the readout, so the last moving value cannot
    // linger.
    game->Run(0.5);
    EXPECT_EQ(TextOf("speedText"), "0");
    game->Key("space", false);
}

TEST_F(GameplayScreenTest, GoldCountsUpToTheNewBalanceWhenTheSaveAnnouncesIt) {
    const int before = SaveManager::Gold();
    EXPECT_EQ(NumberOf("goldWidget"), before);

    SaveManager::AddGolds(1000);
    // The counter is caught halfway here; after the further 0.4 seconds below it must have
    // arrived.
    game->Run(0.2);
    const GoldWidget& counter = *GoldWidget::CurrentTarget();
    EXPECT_GT(counter.DisplayedGold(), before);
    EXPECT_LT(counter.DisplayedGold(), before + 1000);

    game->Run(0.4);
    EXPECT_EQ(counter.DisplayedGold(), before + 1000);
    EXPECT_EQ(TextOf("goldWidget"), Format::Grouped(before + 1000));
}

TEST_F(GameplayScreenTest, TheNitroKeySpendsAChargeAndTheButtonRestsUntilTheBoostEnds) {
    SaveManager::SetNitroCount(2);
    game->Key("w", true);
    game->Run(1.0);
    EXPECT_THAT(TextOf("nitroCount"), "2");

    game->PressKey("F");
    game->Run(0.1);
    const NitroBehaviour& nitro = *Car().nitroBehaviour;
    EXPECT_TRUE(nitro.IsActive());
    EXPECT_EQ(SaveManager::NitroCount(), 1);
    EXPECT_EQ(TextOf("nitroCount"), "1");
    // The boost lasts five seconds, which is why the wait for its end below allows six.
    EXPECT_EQ(TextOf("nitroDuration"), "5");
    EXPECT_FALSE(CanClick("nitroButton"));

    game->PressKey("F");
    EXPECT_EQ(SaveManager::NitroCount(), 1) << "a second press during the boost spends nothing";

    ASSERT_TRUE(game->RunUntil([&] { return !nitro.IsActive(); }, 6.0));
    // The boost ends in the car first; the HUD needs a few frames to follow.
    game->Run(0.1);
    EXPECT_TRUE(CanClick("nitroButton"));
    EXPECT_TRUE(game->Find("nitroActiveFill").empty());
    game->Key("w", false);
}

TEST_F(GameplayScreenTest, WithoutChargesTheNitroButtonOffersAnAdAndGrantsOnlyWhenItPays) {
    SaveManager::SetNitroCount(0);
    game->Run(0.1);
    EXPECT_FALSE(game->Find("nitroRewardedIcon").empty());

    game->Click("nitroButton");
    // The grant comes when the ad has ended, not with the click, so the count is polled.
    ASSERT_TRUE(game->RunUntil([] { return SaveManager::NitroCount() > 0; }, 10.0));
    EXPECT_EQ(SaveManager::NitroCount(), Screen().nitroAdRewardAmount);
    game->Run(0.1);
    EXPECT_TRUE(game->Find("nitroRewardedIcon").empty());
    EXPECT_EQ(TextOf("nitroCount"), std::to_string(Screen().nitroAdRewardAmount));
    game->PressKey("F");
    game->Run(0.1);
    EXPECT_THAT(Journal(), testing::ContainsRegex("nitro_used.*rewarded")) << "the charge is known to come from the ad";
    // The boost has to be over before the failures are tried, because the button rests while it
    // runs.
    ASSERT_TRUE(game->RunUntil([&] { return !Car().nitroBehaviour->IsActive(); }, 6.0));

    // Whichever way an ad fails, nothing is granted and the button can be pressed again.
    SaveManager::SetNitroCount(0);
    for (const AdOutcome failure : {AdOutcome::Skip, AdOutcome::Fail, AdOutcome::NoFill}) {
        Network().SetOutcome(failure);
        game->Run(0.1);
        game->Click("nitroButton");
        game->UntilText("Rewarded ad was not completed", 10.0);
        EXPECT_EQ(SaveManager::NitroCount(), 0);
        ASSERT_TRUE(game->RunUntil([&] { return CanClick("nitroButton"); }, 5.0)) << "the button is usable again";
        // A toast left over from this round would satisfy the next round's wait for the same text
        // before its ad had failed.
        game->Run(4.0); // until the toast has gone
    }
}

TEST_F(GameplayScreenTest, TheAdPolicyNamesTheChargesOfARefillWhichStayACount) {
    struct Case {
        std::string_view charges;
        int granted;
    };
    // Halves go to the even neighbour, so 2.5 grants 2 and 3.5 grants 4. Negative values grant
    // nothing, and 1e12 stops at the largest int.
    for (const Case& row : {Case{"3", 3}, Case{"2.5", 2}, Case{"3.5", 4}, Case{"-4", 0}, Case{"1e12", 2147483647}}) {
        VarnexConfigCache::Set("AdConfig", fmt::format(R"({{"RewardedMultipliers": {{"nitro": {}}}}})", row.charges));
        // The new text only counts once the provider has parsed it again, so this must follow the
        // Set above.
        ServiceLocator::GetService<AdConfigProvider>()->Reparse();
        // Each row starts without charges, as otherwise the click would spend the last row's grant
        // instead of asking for an ad.
        SaveManager::SetNitroCount(0);
        game->Run(0.1);
        game->Click("nitroButton");
        game->Run(0.5);
        EXPECT_EQ(SaveManager::NitroCount(), row.granted) << row.charges;
    }
}

TEST_F(GameplayScreenTest, TheGaugeShowsEngineHealthAndTheFixButtonRepairsForAnAd) {
    EXPECT_EQ(TextOf("healthText"), "100");
    EXPECT_TRUE(game->Find("fixAdState").empty());
    game->Click("fixButton");
    game->Run(0.5);
    EXPECT_THAT(Journal(), Not(testing::HasSubstr("repair_triggered"))) << "nothing to mend at full health";

    Damage().ApplyEngineDamage(1.0f);
    Damage().ApplyEngineDamage(1.0f);
    game->Run(0.1);
    // Each blow of 1.0 costs seven points here: 100 - 2 * 7 = 86.
    EXPECT_EQ(TextOf("healthText"), "86");
    EXPECT_FALSE(game->Find("fixAdState").empty());

    game->Click("fixButton");
    ASSERT_TRUE(game->RunUntil([&] { return Damage().EngineHealth() == 100.0f; }, 10.0));
    game->Run(0.1);
    EXPECT_EQ(TextOf("healthText"), "100");
    EXPECT_TRUE(game->Find("fixAdState").empty());
    EXPECT_THAT(Journal(), testing::ContainsRegex("repair_triggered.*in_game_normal.*rewarded"));

    Damage().ApplyEngineDamage(1.0f);
    // The outcome must be set before the click, which starts the ad.
    Network().SetOutcome(AdOutcome::Fail);
    game->Run(0.1);
    game->Click("fixButton");
    game->UntilText("Rewarded ad was not completed", 10.0);
    EXPECT_FALSE(Screen().RepairAdInFlight());
    // One blow after the repair leaves 93, and the failed ad must not add to it.
    EXPECT_NEAR(Damage().EngineHealth(), 93.0f, 0.01f);
    EXPECT_TRUE(game->RunUntil([&] { return CanClick("fixButton"); }, 5.0));
}

TEST_F(GameplayScreenTest, TheGaugeFollowsWhicheverCarIsControlledAndNoOther) {
    // Kept so that the car can still be damaged and handed back after the game has let go of it.
    const Ref<MainVehicleBehaviour> car = game->Car();
    Damage().ApplyEngineDamage(1.0f);
    game->Run(0.1);
    EXPECT_EQ(TextOf("healthText"), "93");

    GameManager::Instance()->ClearControlledVehicle(car);
    game->Run(0.1);
    EXPECT_EQ(TextOf("healthText"), "100") << "no car, nothing worn";
    EXPECT_TRUE(game->Find("fixAdState").empty());
    car->damageReceiver->ApplyEngineDamage(1.0f);
    game->Run(0.1);
    EXPECT_EQ(TextOf("healthText"), "100") << "the car let go of no longer reaches the HUD";

    GameManager::Instance()->SwapControlledVehicle(car);
    game->RunFrame();
    // Both blows show now, 100 - 2 * 7, including the one dealt while the HUD was not watching.
    // One frame is enough for the gauge to take over the car.
    EXPECT_EQ(TextOf("healthText"), "86");
}

TEST_F(GameplayScreenTest, ADeadEngineOffersAGoldRepairThatChargesOnlyForARepairThatHappens) {
    // The banner carries the gold offer, so it has to be up before anything below can be clicked.
    BreakEngine();
    game->Key("w", true);
    game->Run(2.0);
    EXPECT_LT(Car().vehicleController->speed, 3.0f) << "a dead engine gives no throttle";
    game->Key("w", false);
    const EngineDamagedBanner& banner = *Ui().GetOverlayUI<EngineDamagedBanner>();
    EXPECT_EQ(TextOf("goldCostText"), "5,000");

    // One gold short of the price, the closest balance that must be refused.
    SaveManager::SetGold(4999);
    game->Click("repairGoldButton");
    game->UntilText("Not enough gold to repair", 5.0);
    EXPECT_EQ(SaveManager::Gold(), 4999);
    EXPECT_TRUE(banner.ShowingOrShown());

    // With no car under the HUD there is nothing to mend, and so nothing to pay.
    SaveManager::SetGold(6000);
    const Ref<MainVehicleBehaviour> car = game->Car();
    GameManager::Instance()->ClearControlledVehicle(car);
    game->Click("repairGoldButton");
    game->Run(0.2);
    EXPECT_EQ(SaveManager::Gold(), 6000);
    EXPECT_TRUE(banner.ShowingOrShown());
    // A click that mended nothing must not use up the offer, or the driver could not pay once the
    // car is back.
    EXPECT_FALSE(banner.GoldOfferSpent());

    GameManager::Instance()->SwapControlledVehicle(car);
    game->Run(0.5);
    EXPECT_FALSE(banner.GoldOfferSpent()) << "the banner that stayed up keeps its offer";
    // The key takes the gold offer just as the button does: 6000 - 5000 leaves 1000.
    game->PressKey("Return");
    // Its hide animation reports its end, so it is gone well before the views' time-out.
    ASSERT_TRUE(game->RunUntil([&] { return banner.VisibilityState() == UIViewBase::UIVisibilityState::Hidden; }, 1.0));
    EXPECT_EQ(SaveManager::Gold(), 1000);
    EXPECT_EQ(car->damageReceiver->EngineHealth(), 100.0f);
    EXPECT_THAT(Journal(), testing::ContainsRegex("repair_triggered.*in_game_critical.*gold"));
    // Full health alone is not enough; the throttle that was dead above has to work again.
    game->Key("w", true);
    game->Run(2.0);
    EXPECT_GT(car->vehicleController->speed, 10.0f);
    game->Key("w", false);
}

TEST_F(GameplayScreenTest, EscapeWavesTheBannerAwayBeforeItPauses) {
    BreakEngine();
    game->PressKey("Escape");
    game->Run(1.0);
    EXPECT_FALSE(Ui().GetOverlayUI<EngineDamagedBanner>()->ShowingOrShown());
    EXPECT_TRUE(game->ShowsView("GameplayScreen"));
    // Waving the banner away mends nothing.
    EXPECT_TRUE(Damage().IsImmovable());

    // With the banner gone, the same key reaches the pause.
    game->PressKey("Escape");
    game->UntilView("PauseScreen", 2.0);
}

TEST_F(GameplayScreenTest, TheBannerIsNotOfferedWhileARepairAdRuns) {
    Damage().ApplyEngineDamage(1.0f);
    game->Run(0.1);
    Network().SetOutcome(AdOutcome::House); // a card that stays up for a few seconds
    game->Click("fixButton");
    // The ad has to be running before the engine dies, or the banner would rightly come up.
    ASSERT_TRUE(game->RunUntil([&] { return Screen().RepairAdInFlight(); }, 5.0));
    // BreakEngine() would wait for the banner, which must not appear here, so the blows are dealt
    // directly.
    while (!Damage().IsImmovable()) {
        Damage().ApplyEngineDamage(1.0f);
    }
    game->Run(0.5);
    EXPECT_FALSE(Ui().GetOverlayUI<EngineDamagedBanner>()->ShowingOrShown());
    ASSERT_TRUE(game->RunUntil([&] { return !Screen().RepairAdInFlight(); }, 20.0));
    // The ad repairs the engine as it stands when the ad ends, including the blows dealt
    // meanwhile.
    EXPECT_EQ(Damage().EngineHealth(), 100.0f);
}

TEST_F(GameplayScreenTest, TheDriftButtonSwitchesTheHandlingPreset) {
    // Looks up the selected preset on each call, because the index lives in the shared settings
    // and changes with every switch.
    const auto selected = [] {
        const Vexo_Settings& settings = *Vexo_Settings::Instance();
        return settings.behaviorTypes[static_cast<std::size_t>(settings.behaviorSelectedIndex)].behaviorName;
    };
    EXPECT_EQ(selected(), "Balanced");
    game->Click("driftButton");
    EXPECT_TRUE(Screen().DriftEnabled());
    EXPECT_EQ(selected(), "Drift");
    game->Click("driftButton");
    EXPECT_EQ(selected(), "Balanced");

    // A name in other letters is the same preset; an unknown one changes nothing.
    Screen().driftBehaviorName = "dRiFt";
    Screen().SetDrift(true);
    EXPECT_EQ(selected(), "Drift");
    // The drift preset is still selected here, so a failed lookup that fell back to some default
    // would show.
    Screen().normalBehaviorName = "Nonexistent";
    Screen().SetDrift(false);
    EXPECT_EQ(selected(), "Drift");
    EXPECT_THAT(log.Errors(), Contains(testing::HasSubstr("Vexo behavior 'Nonexistent' was not found")));
}

TEST_F(GameplayScreenTest, EscapePausesAndComingBackDrivesWithTheNormalHandling) {
    game->Click("driftButton");
    ASSERT_TRUE(Screen().DriftEnabled());
    game->PressKey("Escape");
    game->UntilView("PauseScreen");
    // Escape works both ways: it opens the pause from the drive and closes it again.
    game->PressKey("Escape");
    game->UntilView("GameplayScreen");
    EXPECT_FALSE(Screen().DriftEnabled());
    const Vexo_Settings& settings = *Vexo_Settings::Instance();
    EXPECT_EQ(settings.behaviorTypes[static_cast<std::size_t>(settings.behaviorSelectedIndex)].behaviorName,
              "Balanced");
}

TEST_F(GameplayScreenTest, ACommercialBreakCountsDownOverTheDriveAndThenShowsItsAd) {
    Network().SetOutcome(AdOutcome::House);
    Screen().ForceCommercialBreakNow();
    game->UntilView("CommercialBreakCountdownOverlay", 1.0);
    // The overlay is up but must let clicks through, since the player is still driving.
    EXPECT_TRUE(CanClick("nitroButton")) << "the count covers nothing";
    game->UntilText("AD SLOT", 5.0);
    EXPECT_FALSE(game->ShowsView("CommercialBreakCountdownOverlay"));
}

TEST_F(GameplayScreenTest, RecoveryStandsTheCarUpAndRestsTheButtonHighUp) {
    RigidBody& body = *Car().rigidbody;
    const Vec3 start = body.Position();
    // Nearly on its roof, with a roll of 170 degrees, and falling. The yaw of 30 is no tilt and is
    // not checked afterwards.
    body.Teleport({start, math::Euler(0.0f, 30.0f, 170.0f)});
    body.SetVelocity({3.0f, -4.0f, 0.0f});
    game->Click("recoveryButton");

    const Vec3 angles = math::EulerAngles(body.Rotation());
    EXPECT_NEAR(angles.x, 0.0f, 0.1f);
    EXPECT_NEAR(angles.z, 0.0f, 0.1f);
    // The car is also lifted by more than a metre, so that it has room to come down on its wheels.
    EXPECT_GT(body.Position().y, start.y + 1.0f);
    EXPECT_TRUE(CanClick("recoveryButton")) << "low down there is no cooldown";

    // The cooldown depends on height: at 120 the same click makes the button rest, and about two
    // seconds later it is back.
    game->Place(Pose{{start.x, 120.0f, start.z}, math::Euler(0.0f, 0.0f, 0.0f)});
    game->Click("recoveryButton");
    game->Run(0.1);
    EXPECT_FALSE(CanClick("recoveryButton"));
    game->Run(2.0);
    EXPECT_TRUE(CanClick("recoveryButton"));
}

TEST_F(GameplayScreenTest, AJumpShowsWhatItEarnsAndOneThatEarnsNothingShowsNoReward) {
    const Vec3 start = Car().rigidbody->Position();
    struct Jump {
        std::string name;
        std::function<void()> take;
        // Marks a jump that must pay. Without it gold is allowed but not required.
        bool earns = false; // a little, perhaps, for the short drop
    };
    const std::vector<Jump> jumps{
        {"the drop after a recovery", [&] { game->Click("recoveryButton"); }},
        // Thrown up, as off a kerb at speed: the scripted player's place would set it down on the ground.
        {"a fall of a few metres",
         [&] { Car().rigidbody->Teleport(Pose{start + Vec3{0.0f, 4.0f, 0.0f}, math::Identity}); }, true},
    };
    for (const auto& [jump, take, earns] : jumps) {
        const int before = SaveManager::Gold();
        take();
        // Reward texts come and go, so every text seen in any of the 240 frames is collected and
        // judged afterwards.
        std::set<std::string> shown;
        for (int frame = 0; frame < 4 * 60; ++frame) {
            game->RunFrame();
            const std::vector<std::string> texts = CanvasQuery::VisibleTexts();
            shown.insert(texts.begin(), texts.end());
        }
        EXPECT_THAT(shown, Not(testing::Contains(testing::StartsWith("+0")))) << jump;
        const int earned = SaveManager::Gold() - before;
        // Reads as "earns implies gold": only a jump marked as earning fails when the balance has
        // not grown.
        EXPECT_TRUE(earned > 0 || !earns) << jump;
        if (earned > 0) {
            // The whole gain must have stood on screen as one text, so 1250 gold needs "+1,250".
            EXPECT_THAT(shown, testing::Contains("+" + Format::Grouped(earned))) << jump;
        }
    }
}

/// The same on a phone, whose touch controls share the screen with the HUD.
class TouchGameplayScreenTest : public GameplayScreenTest {
protected:
    void SetUp() override {
        // Must come before the base SetUp(), which starts the game with these options.
        options.touch = true;
        GameplayScreenTest::SetUp();
    }
};

TEST_F(TouchGameplayScreenTest, TheHudAndTheTouchControlsFitEveryScreenApartAndLeaveTheMiddleClear) {
    const IVec2 before = Screen::Size();
    Vexo_Settings& settings = *Vexo_Settings::Instance();
    for (const IVec2& size : {IVec2(1280, 720), IVec2(2560, 1080), IVec2(1024, 768)}) {
        for (const auto layout :
             {Vexo_Settings::MobileController::TouchScreen, Vexo_Settings::MobileController::SteeringWheel,
              Vexo_Settings::MobileController::Joystick}) {
            SCOPED_TRACE(fmt::format("{}x{}, {}", size.x, size.y, static_cast<int>(layout)));
            Screen::SetSize(size);
            settings.mobileController = layout;
            // The new size and control layout need some frames before the rectangles can be
            // trusted to be current.
            game->Run(0.2);

            ScreenParts parts;
            for (const Ref<Button>& button : CanvasQuery::ClickableButtons()) {
                parts.emplace_back(button->Object().Name(), button->Object().GetComponent<CanvasRect>()->ScreenRect());
            }
            // These are added by name because they are not all buttons. Controls the chosen layout
            // does not show are simply not found.
            for (const std::string_view name :
                 {"speedometerArea", "damageGauge", "goldWidget", "steeringWheel", "joystick"}) {
                for (SceneObject* found : game->Find(name)) {
                    parts.emplace_back(std::string(name), found->GetComponent<CanvasRect>()->ScreenRect());
                }
            }
            // Guards against a hollow pass: with few or no parts collected, nothing could overlap.
            EXPECT_THAT(parts.size(), testing::Ge(12u));
            ExpectPartsFit(size, parts, {{MiddleOfTheRoad(size), "is in the middle of the road"}});
        }
    }
    // Settings and screen size outlive the test, so both are put back for the next one.
    settings.mobileController = Vexo_Settings::MobileController::TouchScreen;
    Screen::SetSize(before);
}

TEST_F(TouchGameplayScreenTest, BesideAnEventAreaTheGoldOfferAndThePromptStandApartFromEachOtherAndTheHud) {
    // Stopped in the area, as one is when a coin picked up on the way in opens the offer.
    const auto zone = std::ranges::find_if(EventArea::Registry(), [](const Ref<EventArea>& area) {
        // The registry may hold empty references, so each is tested before it is asked for its
        // type.
        return area && area->GetEventType() == EventType::JumpChallenge; // the longest name and the widest reward
    });
    ASSERT_NE(zone, EventArea::Registry().end());
    game->Place(Pose::Facing((*zone)->GetTransform().Position(), 0.0f));
    game->UntilView("EventEntryOverlay", 5.0);
    auto& offer = *Ui().GetOverlayUI<ClaimGoldMultiplierWithAdsOverlay>();
    // The offer may decline to show, in which case there would be no card to measure.
    ASSERT_TRUE(offer.TryShowOffer(std::make_shared<GoldMultiplierAdOffer>(5, 40'000, 60.0f)));
    game->UntilView("ClaimGoldMultiplierWithAdsOverlay", 2.0);

    const IVec2 before = Screen::Size();
    for (const IVec2& size : {IVec2(1280, 720), IVec2(2560, 1080), IVec2(1024, 768)}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        Screen::SetSize(size);
        game->Run(0.2);

        const CanvasRect& prompt = *game->Find("slidePanel").at(0)->GetComponent<CanvasRect>();
        // Climbs from the claim button to the card around it. This relies on an ancestor named
        // "card"; renaming it in the layout breaks the loop.
        SceneObject* cardObject = &offer.claimButton->Object();
        while (cardObject->Name() != "card") {
            cardObject = cardObject->Parent();
        }
        const CanvasRect& card = *cardObject->GetComponent<CanvasRect>();
        // The prompt and the offer must stay the first two entries, because the checks below take
        // exactly these as the panels to test.
        std::vector<std::pair<std::string, Rect>> parts{{"prompt", prompt.ScreenRect()}, {"offer", card.ScreenRect()}};
        // True when the object is the panel itself or sits anywhere below it.
        const auto inside = [](const SceneObject* object, const CanvasRect& panel) {
            for (; object; object = object->Parent()) {
                if (object == &panel.Object()) {
                    return true;
                }
            }
            return false;
        };
        for (const Ref<Button>& button : CanvasQuery::ClickableButtons()) {
            // The panels' own buttons naturally overlap them, so only buttons outside both are
            // collected.
            if (!inside(&button->Object(), prompt) && !inside(&button->Object(), card)) {
                parts.emplace_back(button->Object().Name(), button->Object().GetComponent<CanvasRect>()->ScreenRect());
            }
        }
        for (const std::string_view name : {"goldWidget", "microGoalPanel", "minimap"}) {
            for (SceneObject* found : game->Find(name)) {
                parts.emplace_back(std::string(name), found->GetComponent<CanvasRect>()->ScreenRect());
            }
        }
        const Rect whole{0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
        for (const auto& [name, rect] : std::span(parts).subspan(0, 2)) {
            // Clipping to the screen leaves a rectangle unchanged only when it lies fully inside.
            EXPECT_EQ(rect.Intersection(whole), rect) << name << " is cut off";
            for (const auto& [otherName, other] : parts) {
                // A part is told from itself by name, so no other part may be called "prompt" or
                // "offer", or its overlap would go unnoticed.
                EXPECT_TRUE(name == otherName || !rect.Overlaps(other)) << name << " overlaps " << otherName;
            }
        }
    }
    Screen::SetSize(before);
}

/// The screen alone, in a scene without a car or any service.
class LoneGameplayScreenTest : public CanvasTest {};

TEST_F(LoneGameplayScreenTest, WithoutAnAdServiceARefillOrRepairIsNotGrantedAndLeavesItsButtonUsable) {
    const auto view = ui.View<GameplayScreen>("GameplayScreen", kit::Transition::None);
    // The buttons are wired by hand, since the city's layout is not built here. Only the two under
    // test exist.
    view->nitroButton = view.RoundButton("nitroButton", "fire").At(kit::Left);
    view->fixButton = view.RoundButton("fixButton", "wrench").At(kit::Right);
    Show();
    // The screen has to be fully shown before its buttons are clicked.
    Await(view->ShowAsync(true, {}, true));
    SaveManager::SetNitroCount(0);

    Click(kit::Box(view->nitroButton->Object()));
    RunFrames(2);
    EXPECT_EQ(SaveManager::NitroCount(), 0);
    EXPECT_TRUE(view->nitroButton->Interactable());
    view->RepairActiveVehicleWithAd(); // no car: logged, nothing started
    EXPECT_FALSE(view->RepairAdInFlight());
    EXPECT_TRUE(view->fixButton->Interactable());
}

} // namespace
} // namespace tolvane
