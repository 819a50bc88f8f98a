/*
 * Boots the game and checks how its ad service, ad gating, kill switch and analytics behave, from
 * a request to what the player or the journal gets to see. A test typically asks the service for
 * an ad, steers the network behind it through HouseAds, and runs frames until the returned task is
 * done; then it looks at the buttons, the shown ad views or the journal's text. Start options such
 * as the outcome or the clock shift have to be set before StartInGarage, whereas a policy is
 * pushed into the running services after it. The journal's rotation is tested on its own, without
 * a game.
 */
#include "content/screens/HouseAdCards.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/Label.h"
#include "engine/core/Provider.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/storage/Files.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/events/EventFadeOverlay.h"
#include "monetization/ads/AdConfigProvider.h"
#include "monetization/ads/AdGatingService.h"
#include "monetization/ads/AdKillSwitch.h"
#include "monetization/ads/MediationAdConfig.h"
#include "monetization/ads/MediationAdService.h"
#include "monetization/ads/MrecDebugOverlay.h"
#include "monetization/analytics/AnalyticsService.h"
#include "monetization/analytics/AttributionService.h"
#include "services/analytics/Journal.h"
#include "shell/remoteconfig/VarnexConfigCache.h"
#include "support/JourneyTest.h"

#include <nlohmann/json.hpp>

namespace tolvane {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The services as the boot leaves them, in the garage.
class Monetization : public JourneyTest {
protected:
    // The services are looked up at every call and not kept, so a test that starts the game
    // several times reaches those of the current run.
    static IAdService& Ads() { return *ServiceLocator::GetService<IAdService>(); }
    static IAdGatingService& Gating() { return *ServiceLocator::GetService<IAdGatingService>(); }
    // Casting to a reference throws std::bad_cast if another network is provided, so a wrong setup
    // fails at once.
    static HouseAds& Network() { return dynamic_cast<HouseAds&>(Provider<AdNetwork>::Get()); }

    // The cache has to be filled before Reparse, which makes the provider take up the new text in
    // the running game.
    static void SetPolicy(std::string_view json) {
        VarnexConfigCache::Set("AdConfig", json);
        ServiceLocator::GetService<AdConfigProvider>()->Reparse();
    }

    // The limit of 400 s lies above the 300 s after which the watchdog ends a hanging show, so
    // that case can finish here too.
    bool Await(const Task<bool>& show) {
        EXPECT_TRUE(game->RunUntil([&] { return show.IsDone(); }, 400.0));
        return show.Result();
    }

    // The garage's playButton must be listed exactly once. While a card is up, the list holds
    // nothing but adCloseButton, so this turns false.
    bool IsInputFree() const { return std::ranges::count(game->Buttons(), "playButton") == 1; }
    std::string JournalText() const { return files::ReadText(dataFolder.Path() / "analytics.jsonl"); }
};

// What an outcome means for the two formats. Skip is the case that tells them apart: an
// interstitial that is skipped still counts as shown, but a skipped rewarded ad earns nothing.
struct OutcomeCase {
    AdOutcome outcome;
    bool rewarded;
    bool interstitialShown;
};

class AdOutcomes : public Monetization, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(AdOutcomes, ARewardComesOnlyWhenGrantedAndInputIsNeverLeftBlocked) {
    options.adOutcome = GetParam().outcome;
    StartInGarage();

    EXPECT_EQ(Await(WatchRewardedAdAsync("default")), GetParam().rewarded);
    game->Run(0.1);
    EXPECT_TRUE(IsInputFree());
    EXPECT_EQ(Await(Ads().ShowInterstitialAdAsync("test", true)), GetParam().interstitialShown);
    game->Run(0.1);
    EXPECT_TRUE(IsInputFree());
    // The flag outlasts the show: it still holds 0.1 s after the task was done and is gone 1 s
    // later. This is checked for NoFill and Fail as well, where the show returned false.
    EXPECT_TRUE(Ads().IsShowingFullscreenAd());
    game->Run(1.0);
    EXPECT_FALSE(Ads().IsShowingFullscreenAd());
}

INSTANTIATE_TEST_SUITE_P(Each, AdOutcomes,
                         testing::Values(OutcomeCase{AdOutcome::House, true, true},
                                         OutcomeCase{AdOutcome::Instant, true, true},
                                         OutcomeCase{AdOutcome::Skip, false, true},
                                         OutcomeCase{AdOutcome::NoFill, false, false},
                                         OutcomeCase{AdOutcome::Fail, false, false}));

TEST_F(Monetization, ACardSuspendsTheGameAndClosingItEarlyForfeitsTheReward) {
    StartInGarage();
    Network().SetOutcome(AdOutcome::House);

    const Task<bool> rewarded = Ads().ShowRewardedAdAsync("default");
    const float shownAt = Time::UnscaledNow();
    game->Run(1.0);
    // Even the unscaled clock stands still while a card is up, though a second of running was
    // asked for. Code that waits on this clock would not get past a card.
    EXPECT_EQ(Time::UnscaledNow(), shownAt);
    EXPECT_THAT(game->Buttons(), testing::ElementsAre("adCloseButton"));
    EXPECT_TRUE(game->ShowsText("Esc")) << "the close button's key badge shows although the game stands still";
    game->Click("adCloseButton");
    EXPECT_FALSE(Await(rewarded));

    // Closed early as well, this time by the Escape key, but an interstitial has no reward to
    // forfeit and still reports true.
    const Task<bool> interstitial = Ads().ShowInterstitialAdAsync("test", true);
    game->Run(0.2);
    game->PressKey("Escape");
    game->Run(0.1);
    EXPECT_TRUE(interstitial.IsDone() && interstitial.Result());
}

TEST_F(Monetization, ASecondShowIsRefusedAndLeavesTheFirstAlone) {
    StartInGarage();
    const Task<bool> first = Ads().ShowInterstitialAdAsync("btn_pause", true);
    const Task<bool> second = Ads().ShowInterstitialAdAsync("commercial_break", true);
    // The result is read without running a frame in between, so the refusal has to be complete
    // when the call returns.
    EXPECT_FALSE(second.Result());
    EXPECT_FALSE(IsInputFree());
    EXPECT_TRUE(Await(first));
    game->Run(1.1);
    EXPECT_FALSE(Ads().IsShowingFullscreenAd());
    EXPECT_TRUE(IsInputFree());
}

TEST_F(Monetization, TheWatchdogEndsAShowThatNeverDoes) {
    StartInGarage();
    // Without its Hidden listeners the service does not learn that the ad was closed, which leaves
    // the watchdog to end the show with false after 300 s.
    Network().On(AdFormat::Interstitial).Hidden.Clear();
    const double start = Time::Real();
    EXPECT_FALSE(Await(Ads().ShowInterstitialAdAsync("test", true)));
    EXPECT_NEAR(Time::Real() - start, 300.0, 0.1);
    game->Run(0.1);
    EXPECT_TRUE(IsInputFree());
}

TEST_F(Monetization, FailedLoadsAreRetriedWithAGrowingDelay) {
    StartInGarage();
    Network().SetOutcome(AdOutcome::NoFill);
    std::vector<int> failures;
    Network().On(AdFormat::Rewarded).LoadFailed.Add([&, start = Time::Real()](const auto&, const auto&) {
        failures.push_back(math::RoundToInt(Time::Real() - start));
    });
    EXPECT_FALSE(Await(Ads().ShowRewardedAdAsync("default")));
    game->Run(195.0);
    // Seconds from the start to each failed load. The first comes after 2, and the gaps that
    // follow are 4, 8, 16, 32, 64 and 64, so the delay doubles until it stays at 64. The next
    // failure would come at 254, beyond the 195 s that were run.
    EXPECT_THAT(failures, testing::ElementsAre(2, 6, 14, 30, 62, 126, 190));
}

TEST_F(Monetization, InterstitialsHeedTheCooldownAndBothCapsUnlessForced) {
    // Waiting 31 s first outlasts the cool-down, so a refusal from this helper must come from a
    // cap. The direct call further down leaves the wait out to meet the cool-down itself.
    const auto show = [this](bool force = false) {
        game->Run(31.0);
        return Await(Ads().ShowInterstitialAdAsync("test", force));
    };
    constexpr std::string_view Policy = R"({"admaxinterspersession": 2, "AdDailyInterCap": 4})";
    // Moves the clock to the next multiple of 86400 s: at 80000 s into the day the shift is 6400.
    // The waits that follow then cannot run into another day and reset the daily count.
    options.clockShift = static_cast<double>(86400 - std::time(nullptr) % 86400); // just past midnight
    StartInGarage();
    SetPolicy(Policy);
    EXPECT_FALSE(Gating().CanShowInterstitial()) << "The app-open ad has armed the cool-down.";
    EXPECT_TRUE(show());
    EXPECT_FALSE(Await(Ads().ShowInterstitialAdAsync("test")));
    EXPECT_TRUE(show());
    EXPECT_FALSE(show());
    // Forcing gets past the session cap of 2, but the show still counts for the day, which now
    // stands at 3 of 4.
    EXPECT_TRUE(show(true));
    EXPECT_EQ(Gating().RemainingSessionInterstitials(), 0);

    StartInGarage();
    SetPolicy(Policy);
    // The fourth show of the day. The next one is refused although this session has used just one
    // of its two.
    EXPECT_TRUE(show());
    EXPECT_FALSE(show()) << "The day's cap outlasts a restart.";

    options.clockShift += 86400.0;
    StartInGarage();
    SetPolicy(Policy);
    EXPECT_TRUE(show());
}

TEST_F(Monetization, AnUnreadablePolicyFallsBackToTheDefaults) {
    StartInGarage();
    for (const char* broken : {"null", "{", R"({"AdCommercialBreakIntervalSec": "soon"})"}) {
        // Setting 0 first proves that the 60 below is the default and not a value left over from
        // the turn before. The broken texts are a null, a syntax error and a value of the wrong
        // type.
        SetPolicy(R"({"AdCommercialBreakIntervalSec": 0})");
        EXPECT_EQ(Gating().CommercialBreakIntervalSec(), 0);
        SetPolicy(broken);
        EXPECT_EQ(Gating().CommercialBreakIntervalSec(), 60) << broken;
    }
}

TEST_F(Monetization, OneRectangleMovesBetweenPlacementsAndStopsAtTheEdge) {
    StartInGarage();
    EXPECT_EQ(Network().ShownView(AdFormat::Banner), AdViewPosition(AdViewSpot::BottomCenter));

    Ads().ShowBanner(BannerPlacement::PausemenuMiddle);
    EXPECT_FALSE(Network().ShownView(AdFormat::Mrec)) << "Its group is off unless the policy says so.";
    Ads().ShowBanner(BannerPlacement::PauseMrec);
    EXPECT_LT(glm::distance(std::get<Vec2>(*Network().ShownView(AdFormat::Mrec)), Vec2(310, 415)), 0.1f);
    Ads().ShowBanner(BannerPlacement::RateUsMrec);
    EXPECT_LT(glm::distance(std::get<Vec2>(*Network().ShownView(AdFormat::Mrec)), Vec2(1520, 415)), 0.1f);
    // One view serves both placements, so hiding it by the pause's name removes it even though the
    // rating placement was the last to be shown.
    Ads().HideBanner(BannerPlacement::PauseMrec);
    EXPECT_FALSE(Network().ShownView(AdFormat::Mrec));
}

TEST_F(Monetization, AShownRectangleKeepsItsPlaceFromTheEdgeAndItsTipWhenTheWindowIsResized) {
    StartInGarage();
    const IVec2 before = Screen::Size();
    Ads().ShowBanner(BannerPlacement::RateUsMrec);
    // The tip's text stands for the ad's identity: if a resize loaded another ad instead of moving
    // this one, the text could change.
    const auto tip = [] {
        return CanvasQuery::Find("adRectangle")->object->Find("tip")->GetComponent<Label>()->Text();
    };
    const std::string shown = tip();

    for (const IVec2& size : {IVec2(2560, 1080), IVec2(1024, 768)}) {
        Screen::SetSize(size);
        game->Run(0.1);
        // The smaller ratio to 1920x1080 scales the layout. The centre lies 250 units from the
        // right edge, which is the margin of 100 plus half of the 300 wide rectangle. At 2560x1080
        // the scale is 1 and the centre 2310; at 1024x768 it is about 0.533 and the centre about
        // 890.7.
        const float scale = std::min(size.x / 1920.0f, size.y / 1080.0f);
        EXPECT_NEAR(CanvasQuery::Find("adRectangle")->center.x, size.x - 250.0f * scale, 1.0f)
            << size.x << "x" << size.y << ": its right edge stays 100 from the window's";
        EXPECT_EQ(tip(), shown) << "A move is the same ad";
    }
    // The size is set through a static call and not on this test's game, so it is put back for
    // whatever runs next.
    Screen::SetSize(before);
}

TEST_F(Monetization, TheBlackFadeCoversTheBannerAndRectangleButNeverACard) {
    StartInGarage();
    Network().SetOutcome(AdOutcome::House);
    Ads().ShowBanner(BannerPlacement::PauseMrec);
    EventFadeOverlay& fade = *game->Find("EventFadeOverlay").at(0)->GetComponent<EventFadeOverlay>();
    const Task<> black = fade.ToBlackAsync(0.2f);
    game->Run(0.5);
    ASSERT_EQ(fade.Alpha(), 1.0f);
    for (const std::string_view view : {"adBanner", "adRectangle"}) {
        const std::optional<CanvasQuery::Target> found = CanvasQuery::Find(view);
        ASSERT_TRUE(found) << view;
        EXPECT_TRUE(found->isCovered) << view;
    }

    const Task<bool> interstitial = Ads().ShowInterstitialAdAsync("test", true);
    game->Run(0.2);
    // The fade is still fully black here, so a close button that can be listed and clicked shows
    // that the card lies above it.
    EXPECT_THAT(game->Buttons(), testing::ElementsAre("adCloseButton"));
    game->Click("adCloseButton");
    EXPECT_TRUE(Await(interstitial));
}

TEST_F(Monetization, TheDebugOverlayMarksWhereAnMrecWouldSit) {
    StartInGarage();
    MrecDebugOverlay::Set("", {0, 0, 300, 250});
    EXPECT_FALSE(MrecDebugOverlay::Exists());

    // Set and Clear are matched by the ad unit's id, and a short run after each lets the label
    // appear or go before it is looked for.
    MrecDebugOverlay::Set(MediationAdConfig::MrecAdUnitId, {100, 50, 300, 250});
    game->Run(0.1);
    EXPECT_TRUE(game->ShowsText("MREC"));
    MrecDebugOverlay::Clear(MediationAdConfig::MrecAdUnitId);
    game->Run(0.1);
    EXPECT_FALSE(game->ShowsText("MREC"));
}

TEST_F(Monetization, TheKillSwitchActsOnlyWhereItIsSupported) {
    StartInGarage();
    Network().SetOutcome(AdOutcome::Skip);
    AdKillSwitch::SetEnabled(true);
    EXPECT_FALSE(AdKillSwitch::IsEnabled());

    AdKillSwitch::IsSupported = true;
    AdKillSwitch::SetEnabled(true);
    // The network is set to Skip, which earns no reward by itself, and no frame is run. The true
    // therefore comes from the switch, which grants the reward at once.
    EXPECT_TRUE(Ads().ShowRewardedAdAsync("default").Result());
    EXPECT_FALSE(Network().ShownView(AdFormat::Banner));
    AdKillSwitch::SetEnabled(false);
    EXPECT_TRUE(Network().ShownView(AdFormat::Banner));
}

TEST_F(Monetization, AnAppOpenAdFollowsOnlyALongStayInTheBackground) {
    StartInGarage();
    std::vector<std::string> placements;
    // Listening starts after the boot, so the app-open ad shown there is not in the list.
    Ads().OnAdShown.Add([&](const AdInfo& ad) { placements.push_back(ad.Placement); });
    // The two stays lie on either side of a minute, and just one placement is expected at the end,
    // so the stay of 59 s must show nothing.
    for (const double away : {59.0, 61.0}) {
        game->GetEngine().SetSuspended(Engine::Suspension::Minimised, true);
        game->Run(away);
        game->GetEngine().SetSuspended(Engine::Suspension::Minimised, false);
        game->Run(1.0);
    }
    EXPECT_THAT(placements, testing::ElementsAre("app_open_warm"));
}

TEST_F(Monetization, TheBootReachesTheJournal) {
    StartInGarage();
    game->Run(61.0);
    for (const char* name : {"custom_session_info", "app_open_shown", "ad_impression", "garage_opened", "user_id",
                             "vuro_id", "mmp_id", "memory_size", "current_duration", "services_init"}) {
        EXPECT_THAT(JournalText(), HasSubstr(name));
    }
}

TEST_F(Monetization, EventsAreCleanedAndNumbersKeepTheirValues) {
    using Parameter = AnalyticsEventParameter;
    StartInGarage();
    ReportAnalytics("x");
    // The name loses its accents, gets underscores for the space and the colon, and is cut to 39
    // characters: "cok_guzel_" is 10 long, which leaves 29 of the 40 letters. In the parameter's
    // key the colon stays and the space is replaced. The value is cut from 120 to 99, the empty
    // parameter is dropped, and the count stays a number.
    ReportAnalytics("çok güzel:" + std::string(40, 'a'), {{"a:b c", Parameter::StringParam(std::string(120, 'v'))},
                                                          {"empty", Parameter::StringParam("")},
                                                          {"count", Parameter::IntParam(7)}});
    ServiceLocator::GetService<IMMPService>()->ReportEvent(
        "bought", {{"price", Parameter::IntParam(250)}, {"share", Parameter::DoubleParam(0.5)}});

    EXPECT_THAT(JournalText(), Not(HasSubstr(R"("name":"x")")));
    EXPECT_THAT(JournalText(), HasSubstr(fmt::format(R"("name":"cok_guzel_{}","parameters":{{"a:b_c":"{}","count":7}})",
                                                     std::string(29, 'a'), std::string(99, 'v'))));
    // The attribution service's event carries its numbers as strings, unlike the count of 7 above.
    EXPECT_THAT(JournalText(), HasSubstr(R"({"price":"250","share":"0.5"})"));
    // Two warnings match the two cuts, that of the event's name and that of the long value.
    EXPECT_EQ(log.Count("too long"), 2);
}

// Forty entries overflow the 500 bytes, so older ones move to "j.1", whose size could not be read
// without a rotation. The newest entry, 39, must be in the current file, and neither file may
// exceed the limit.
TEST(Journal, RotatesAtItsLimit) {
    const TemporaryFolder folder;
    Journal journal(folder.Path() / "j", 500);
    for (int line = 0; line < 40; ++line) {
        journal.Write("line", {{"number", line}});
    }
    EXPECT_LE(std::filesystem::file_size(folder.Path() / "j"), 500u);
    EXPECT_LE(std::filesystem::file_size(folder.Path() / "j.1"), 500u);
    EXPECT_THAT(files::ReadText(folder.Path() / "j"), HasSubstr(":39}"));
}

} // namespace
} // namespace tolvane
