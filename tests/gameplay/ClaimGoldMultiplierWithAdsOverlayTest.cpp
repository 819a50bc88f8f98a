/*
 * Tests the offer to multiply a coin's gold by watching an ad, at two levels. The journeys drive
 * the car into a real coin in the city and follow the gold in the save through each way an offer
 * can end. The other tests build the overlay alone, hand it offers directly and count which of the
 * offer's callbacks run. That smaller scene also lets a failing ad service be put in, or none at
 * all.
 */
#include "content/screens/GoldOfferLayout.h"
#include "content/screens/Views.h"
#include "engine/async/Wait.h"
#include "engine/input/InputFeed.h"
#include "foundation/scopes/LifetimeScopeWrapper.h"
#include "gameplay/gold/GoldMultiplierAdOffer.h"
#include "monetization/ads/IAdService.h"
#include "shell/save/SaveManager.h"
#include "support/EngineTest.h"
#include "support/JourneyTest.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"

namespace tolvane {
namespace {

/// The city, with the car a few metres short of the coin on Harbour Avenue.
class GoldOfferJourney : public JourneyTest {
protected:
    // Heading 180 looks down -z, so holding "w" from here takes the car to the coin.
    static Pose NearFirstLight() { return Pose::Facing({7.6f, 0.0f, -183.0f}, 180.0f); }

    void EnterCity() {
        StartInCity();
        if (game->ShowsView("RateUsPopup")) {
            game->Click("closeButton"); // it asks on every visit, and would take the Enter key
            game->Run(1.0);
        }
    }

    /// Drives on until the coin has paid.
    void TakeCoin() {
        game->Place(NearFirstLight());
        game->Run(0.3);
        const int before = SaveManager::Gold();
        game->Key("w", true);
        // Any change of gold ends the wait; the exact amount is checked afterwards, so a wrong
        // payment shows as such and not as a timeout.
        const bool paid = game->RunUntil([&] { return SaveManager::Gold() != before; }, 6.0);
        game->Key("w", false);
        ASSERT_TRUE(paid) << "The coin was not taken.";
        EXPECT_EQ(SaveManager::Gold(), before + 1000);
    }

    // The overlay can be asked for while hidden too, which the tests need to see that it is idle
    // after closing.
    Ref<ClaimGoldMultiplierWithAdsOverlay> Offer() const {
        return GameUIManager::Instance()->GetOverlayUI<ClaimGoldMultiplierWithAdsOverlay>();
    }
    bool OfferShown() const { return game->ShowsView("ClaimGoldMultiplierWithAdsOverlay"); }
};

struct OutcomeCase {
    AdOutcome outcome;
    bool granted;
};

class GoldOfferOutcomes : public GoldOfferJourney, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(GoldOfferOutcomes, EnterTakesTheOfferWhichPaysFourTimesTheRewardOnlyWhenTheAdIsWatched) {
    // Set before EnterCity, which starts the game.
    options.adOutcome = GetParam().outcome;
    EnterCity();
    const int start = SaveManager::Gold();
    TakeCoin();
    game->UntilView("ClaimGoldMultiplierWithAdsOverlay", 2.0);
    EXPECT_TRUE(game->ShowsText("4K"));
    EXPECT_TRUE(game->ShowsText("x5"));

    game->PressKey("Return");
    ASSERT_TRUE(game->RunUntil([&] { return !OfferShown() && !Offer()->IsBusy(); }, 30.0));
    // The coin has already paid its own 1000. A watched ad adds 4000, which makes five times the
    // coin in all: hence "x5" beside "4K".
    EXPECT_EQ(SaveManager::Gold(), start + 1000 + (GetParam().granted ? 4000 : 0));
    if (!GetParam().granted) {
        EXPECT_TRUE(game->ShowsText("Rewarded ad was not completed"));
    }
    // Time for the overlay to settle, after which nothing of the claim may linger, whatever the
    // ad's outcome.
    game->Run(1.0);
    EXPECT_FALSE(RuntimeUI::IsBlockScreenActive()) << "Input is free again.";
    EXPECT_FALSE(Offer()->IsClaiming());
    EXPECT_TRUE(Offer()->claimButton->Interactable());
}

INSTANTIATE_TEST_SUITE_P(Each, GoldOfferOutcomes,
                         testing::Values(OutcomeCase{AdOutcome::House, true}, OutcomeCase{AdOutcome::Instant, true},
                                         OutcomeCase{AdOutcome::Skip, false}, OutcomeCase{AdOutcome::NoFill, false},
                                         OutcomeCase{AdOutcome::Fail, false}));

TEST_F(GoldOfferJourney, AnOfferNotTakenRunsOutAfterFiveSecondsAndPaysNothingMore) {
    EnterCity();
    const int start = SaveManager::Gold();
    TakeCoin();
    game->UntilView("ClaimGoldMultiplierWithAdsOverlay", 2.0);
    // Four of the five seconds: the offer must still be up. The next wait allows 2.5 more, enough
    // for the last second and the closing.
    game->Run(4.0);
    EXPECT_TRUE(OfferShown());
    ASSERT_TRUE(game->RunUntil([&] { return !Offer()->IsBusy(); }, 2.5));
    // Runs on after the close, so that a late payment would be caught.
    game->Run(2.0);
    EXPECT_EQ(SaveManager::Gold(), start + 1000);
}

TEST_F(GoldOfferJourney, APauseDropsTheOffer) {
    EnterCity();
    const int start = SaveManager::Gold();
    TakeCoin();
    game->UntilView("ClaimGoldMultiplierWithAdsOverlay", 2.0);
    // The first Escape opens the pause and the second goes back to the game, where the offer must
    // not come up again.
    game->PressKey("Escape");
    game->UntilView("PauseScreen", 2.0);
    game->PressKey("Escape");
    game->UntilView("GameplayScreen", 2.0);
    game->Run(1.0);
    EXPECT_FALSE(Offer()->IsBusy());
    EXPECT_EQ(SaveManager::Gold(), start + 1000);
}

/// An ad service whose rewarded ads end in an error a frame after they start.
struct BrokenAds : IAdService {
    bool IsInitialized() const override { return true; }
    bool IsInitializing() const override { return false; }
    bool IsShowingFullscreenAd() const override { return false; }
    void Initialize(bool) override {}
    Task<bool> ShowRewardedAdAsync(std::string, std::string) override {
        co_await NextFrame();
        // Thrown after a suspension, so the error reaches the overlay through the task it awaits.
        throw std::runtime_error("the network went away");
    }
    Task<bool> ShowInterstitialAdAsync(std::string, bool) override { co_return false; }
    bool IsInterstitialReady() const override { return false; }
    bool IsAppOpenReady() const override { return false; }
    Task<bool> ShowAppOpenAdAsync(std::string, bool) override { co_return false; }
    void ShowBanner(BannerPlacement) override {}
    void HideBanner(BannerPlacement) override {}
    void DestroyBanner(BannerPlacement) override {}
    void SetUserId(std::string_view) override {}
};

// Adding this component to a scene makes BrokenAds the IAdService that is found there. Without it
// the claim ends with "Service not found".
struct BrokenAdsScope : LifetimeScopeWrapper<BrokenAdsScope> {
    void OnCreate() override {
        LifetimeScopeWrapper::OnCreate();
        ForceSetInstance(this);
    }
    void Configure(Container& builder) override { builder.Register<BrokenAds, IAdService>(); }
};

/// The overlay alone, in a scene without services.
class ClaimGoldMultiplierWithAdsOverlayTest : public EngineTest {
protected:
    ClaimGoldMultiplierWithAdsOverlayTest() {
        // The root stays inactive until the overlay has been built into it, so that its components
        // start with everything in place.
        const auto ui = kit::MakeUi(SceneObject::Create("GameUIManager", false));
        overlay = BuildGoldOfferOverlay(ui);
        ui.Object().SetActive(true);
        RunFrames();
    }

    // Each call makes a separate offer, even for the same seconds, and the overlay tells offers
    // apart by object. The callbacks count into this fixture and so must not run after it is gone.
    std::shared_ptr<GoldMultiplierAdOffer> MakeOffer(float seconds) {
        return std::make_shared<GoldMultiplierAdOffer>(
            5, 4000, seconds, [this] { ++rewarded; }, [this] { ++failed; }, [this] { ++expired; });
    }

    bool Shown() const { return overlay->VisibilityState() == UIViewBase::UIVisibilityState::Showed; }

    Ref<ClaimGoldMultiplierWithAdsOverlay> overlay;
    int rewarded = 0;
    int failed = 0;
    int expired = 0;
};

// The parameter says whether a failing service is present (true) or none at all (false).
class BrokenAdService : public ClaimGoldMultiplierWithAdsOverlayTest, public testing::WithParamInterface<bool> {};

TEST_P(BrokenAdService, AMissingOrFailingServiceGrantsNothingAndLeavesNothingStuck) {
    const bool failing = GetParam();
    if (failing) {
        SceneObject::Create("Ads").AddComponent<BrokenAdsScope>();
    }
    ASSERT_TRUE(overlay->TryShowOffer(MakeOffer(5.0f)));
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 2.0));
    // The key is held over some frames before it is let go, so that the overlay gets to see it
    // down.
    InputFeed::Key("Return", true);
    RunFrames();
    InputFeed::Key("Return", false);
    ASSERT_TRUE(RunUntil([&] { return !overlay->IsBusy(); }, 2.0));
    EXPECT_EQ(rewarded, 0);
    // An error from the ad and a missing service end the same way: one failure reported, and no
    // reward.
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(overlay->IsClaiming());
    EXPECT_TRUE(overlay->claimButton->Interactable());
    EXPECT_THAT(log.Errors(),
                testing::Contains(testing::HasSubstr(failing ? "the network went away" : "Service not found")));
    // The expected error has been checked, so the log is emptied before the next offer.
    log.Clear();

    EXPECT_TRUE(overlay->TryShowOffer(MakeOffer(5.0f))) << "The next offer shows as ever.";
}

INSTANTIATE_TEST_SUITE_P(MissingOrFailing, BrokenAdService, testing::Bool());

TEST_F(ClaimGoldMultiplierWithAdsOverlayTest, OffersAreNotQueuedAndAZeroTimeTakesTheFallback) {
    const auto first = MakeOffer(0.0f);
    EXPECT_FALSE(overlay->TryShowOffer(nullptr));
    ASSERT_TRUE(overlay->TryShowOffer(first));
    // The first offer is still busy, so this one is refused and its callbacks never run; expired
    // ends at 1 for the first alone.
    EXPECT_FALSE(overlay->TryShowOffer(MakeOffer(5.0f)));
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 2.0));
    // The countdown still stands at its full length at the moment the overlay counts as shown: the
    // time spent appearing is not taken from the player.
    EXPECT_FLOAT_EQ(overlay->SecondsLeft(), overlay->fallbackCloseSeconds);
    ASSERT_TRUE(RunUntil([&] { return !overlay->IsBusy(); }, 7.0));
    EXPECT_EQ(expired, 1);
}

TEST_F(ClaimGoldMultiplierWithAdsOverlayTest, ACloseAskedForWhileShowingWaitsUntilShown) {
    const auto offer = MakeOffer(5.0f);
    overlay->TryShowOffer(offer);
    overlay->RequestClose(MakeOffer(5.0f)); // another offer: ignored
    overlay->RequestClose(offer);
    // Two seconds are less than the offer's five, so it is the request that closes it and not the
    // countdown.
    ASSERT_TRUE(RunUntil([&] { return !overlay->IsBusy(); }, 2.0));
    // A close by request is no outcome of the offer, so none of the three callbacks may run.
    EXPECT_EQ(expired + failed + rewarded, 0);
}

} // namespace
} // namespace tolvane
