/*
 * Opens the rating popup by arriving in the city and checks what a rating, a close and the ad
 * settings lead to. ArriveInCity puts the ad policy in place before the scene loads, and Rate
 * picks a star, submits and waits for the popup to go. Results are read from the log, the
 * analytics journal, the device's opened links and the canvas. For the failing store the device
 * itself is replaced while the popup is open.
 */
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/CanvasTree.h"
#include "engine/core/Provider.h"
#include "engine/render/Screen.h"
#include "engine/storage/Files.h"
#include "foundation/scopes/ServiceLocator.h"
#include "monetization/ads/AdConfigProvider.h"
#include "services/device/LocalDevice.h"
#include "shell/remoteconfig/VarnexConfigCache.h"
#include "shell/scenes/CustomSceneManager.h"
#include "support/JourneyTest.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// A phone whose store has no review flow and whose store app is missing, so that only web links open.
class StorelessPhone final : public Device {
public:
    std::vector<std::string> openedUrls;

    bool IsMobile() const override { return true; }
    // What does not matter to the review is passed on to a real local device, so the game goes on
    // working after the swap.
    bool IsOnline() const override { return _local.IsOnline(); }
    bool IsOnCarrierData() const override { return false; }
    int MemoryMegabytes() const override { return _local.MemoryMegabytes(); }
    std::string Language() const override { return _local.Language(); }
    void SetKeepAwake(bool keepAwake) override { _local.SetKeepAwake(keepAwake); }
    std::string ClipboardText() const override { return _local.ClipboardText(); }
    void SetClipboardText(const std::string& text) override { _local.SetClipboardText(text); }
    bool HapticsEnabled() const override { return _local.HapticsEnabled(); }
    void SetHapticsEnabled(bool enabled) override { _local.SetHapticsEnabled(enabled); }
    void PlayHaptic(HapticPreset preset) override { _local.PlayHaptic(preset); }
    std::string LaunchUrl() const override { return {}; }
    void OpenUrl(const std::string& url) override {
        // Refusing by exception stands for a missing app. A refused link is not recorded, so
        // openedUrls holds just the web links.
        if (!url.starts_with("https://")) {
            throw std::runtime_error("no app takes this link");
        }
        openedUrls.push_back(url);
    }
    // Answers at once with an error text; LaunchReview below passes nullopt, which stands for no
    // error.
    void RequestReview(ReviewCallback done) override { done("the store is not installed"); }
    void LaunchReview(ReviewCallback done) override { done(std::nullopt); }
    NativeBridge& Bridge() override { return _local.Bridge(); }

private:
    LocalDevice _local;
};

/// Arriving in the city, where the popup opens.
class RateUsPopupTest : public JourneyTest {
protected:
    void TearDown() override {
        EXPECT_FALSE(log.Contains("animation timed out"));
        JourneyTest::TearDown();
    }

    void ArriveInCity(std::string_view adPolicy = "{}") {
        StartInGarage();
        VarnexConfigCache::Set("AdConfig", adPolicy);
        // The provider has to parse the policy again after the cache changes, and this must happen
        // before the city loads and the popup decides on its MREC.
        ServiceLocator::GetService<AdConfigProvider>()->Reparse();
        CustomSceneManager::Instance()->LoadGameScene();
        game->UntilView("RateUsPopup");
    }

    void Rate(int stars) {
        // The star comes first, as the submit button is not clickable until one is chosen.
        game->Click(fmt::format("star{}Button", stars));
        game->Click("submitButton");
        ASSERT_TRUE(game->RunUntil([this] { return !game->ShowsView("RateUsPopup"); }));
    }

    bool ShowsMrec() const { return !game->Find("adRectangle").empty(); }
    std::string Journal() const { return files::ReadText(dataFolder.Path() / "analytics.jsonl"); }
    // The cast to a reference throws if another kind of device, such as StorelessPhone, is
    // installed.
    static LocalDevice& Desktop() { return dynamic_cast<LocalDevice&>(Provider<Device>::Get()); }
};

TEST_F(RateUsPopupTest, EveryRatingIsThankedForAndOnlyFourOrFiveStarsAskForAReview) {
    // Three is the highest rating that asks for no review, four the lowest that does.
    for (const int stars : {3, 4, 5}) {
        SCOPED_TRACE(stars);
        ArriveInCity();
        EXPECT_THAT(game->Buttons(), Not(Contains("submitButton")));
        // Cleared in each round so that a review message from an earlier rating cannot count for
        // this one.
        log.Clear();
        Rate(stars);

        EXPECT_TRUE(game->ShowsText("Thanks for your feedback!"));
        // Doubled braces become single ones in the format, so for 3 stars the text ends in
        // {"rating":3}. The number differs in each round, so an earlier entry cannot match.
        EXPECT_THAT(Journal(), HasSubstr(fmt::format(R"("rate_us_submitted","parameters":{{"rating":{}}})", stars)));
        EXPECT_EQ(log.Contains("[RateUsPopup] The review flow is over."), stars >= 4);
        EXPECT_THAT(Desktop().OpenedUrls(), IsEmpty());
    }
}

TEST_F(RateUsPopupTest, AFailedReviewOpensTheStoreListingAndWithoutTheStoreAppItsWebPage) {
    ArriveInCity();
    // The test keeps its own pointer to the phone, so that the links can be read after the rating.
    const auto phone = std::make_shared<StorelessPhone>();
    Provider<Device>::Install(phone);
    Rate(5);
    EXPECT_TRUE(log.Contains("The review request failed: the store is not installed"));
    EXPECT_THAT(phone->openedUrls, ElementsAre("https://play.google.com/store/apps/details?id=com.tolvane.drive"));
}

TEST_F(RateUsPopupTest, ClosingSendsNoRating) {
    ArriveInCity();
    // A star is chosen but not submitted, so the journal must show the popup without a rating.
    game->Click("star2Button");
    game->Click("closeButton");
    ASSERT_TRUE(game->RunUntil([this] { return !game->ShowsView("RateUsPopup"); }));
    EXPECT_THAT(Journal(), HasSubstr("rate_us_shown"));
    EXPECT_THAT(Journal(), Not(HasSubstr("rate_us_submitted")));
    EXPECT_FALSE(game->ShowsText("Thanks for your feedback!"));
}

TEST_F(RateUsPopupTest, ItsMrecFollowsTheCityStartAndPlacementSwitches) {
    const std::pair<std::string_view, bool> cases[] = {
        {"{}", true},
        {R"({"AdCityStartOverlay": false})", false},
        {R"({"AdPauseMrecEnabled": false})", false},
    };
    // Either switch alone is enough to keep the MREC away, while an empty policy leaves it on.
    for (const auto& [policy, shown] : cases) {
        SCOPED_TRACE(policy);
        ArriveInCity(policy);
        EXPECT_EQ(ShowsMrec(), shown);
        game->Click("closeButton");
        EXPECT_TRUE(game->RunUntil([this] { return !ShowsMrec(); }, 2.0));
    }
}

/// The popup is modal: it stands in the middle, and its dimmer darkens the HUD and the banner behind it. Its MREC is a
/// part of it, beside it.
TEST_F(RateUsPopupTest, ItStandsInTheMiddleWithItsMrecBesideItAndTheBannerDimmedBehind) {
    for (const IVec2& size : {IVec2(1280, 720), IVec2(1024, 768), IVec2(2560, 1080)}) {
        SCOPED_TRACE(testing::PrintToString(size));
        // The size is set as a start option because each round starts the game afresh in
        // ArriveInCity.
        options.size = size;
        ArriveInCity();
        game->Run(0.5);
        const Rect card = game->Find("card").at(0)->GetComponent<CanvasRect>()->ScreenRect();
        EXPECT_NEAR(card.Center().x, size.x / 2.0f, 1.0f);

        const auto items = CanvasTree::Collect(true);
        // The place in the collected list serves as the drawing order: a higher index is drawn
        // later and so on top. A name that is not there gives -1.
        const auto drawnAt = [&](std::string_view name) {
            const auto found =
                std::ranges::find(items, name, [](const auto& item) { return item.rect->Object().Name(); });
            return found == items.end() ? -1 : static_cast<int>(found - items.begin());
        };
        ASSERT_GE(drawnAt("adRectangle"), 0);
        // Without this check a missing banner, at -1, would pass as drawn below the dimmer.
        ASSERT_GE(drawnAt("adBanner"), 0);
        EXPECT_GT(drawnAt("adRectangle"), drawnAt("dimButton"));
        EXPECT_LT(drawnAt("adBanner"), drawnAt("dimButton"));
        const Rect mrec = game->Find("adRectangle").at(0)->GetComponent<CanvasRect>()->ScreenRect();
        EXPECT_FALSE(mrec.Overlaps(card)) << "it hides nothing of the popup";
        EXPECT_LE(mrec.Max().x, static_cast<float>(size.x));
    }
}

} // namespace
} // namespace tolvane
