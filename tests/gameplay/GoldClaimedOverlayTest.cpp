/*
 * Follows gold from the moment it is previewed or saved to the popup that counts it in and the
 * coins that fly off as it hides. The fixture builds a gameplay screen, the popup and the fade
 * under one UI root. Gains arrive through SaveManager, while RewardSourceReporter tells of gold
 * still to come and of the action behind it. The popup merges both into one total, so the tests
 * mostly change these two and run frames between the checks.
 */
#include "content/screens/EventOverlaysLayout.h"
#include "content/screens/GameplayScreenLayout.h"
#include "content/screens/GoldOfferLayout.h"
#include "content/screens/Views.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/Label.h"
#include "gameplay/events/EventFadeOverlay.h"
#include "gameplay/rewards/RewardSourceReporter.h"
#include "gameplay/screens/PausedOverlays.h"
#include "shell/ShellTest.h"
#include "shell/save/SaveManager.h"

namespace tolvane {
namespace {

using testing::AnyOf;
using testing::Eq;

/// The popup over a gameplay screen that has a gold counter.
class GoldClaimedOverlayTest : public ShellTest {
protected:
    // Everything is assembled under an inactive root and the opening screen is named before
    // activation, so the manager starts with its views in place. The frames that follow let that
    // screen open.
    GoldClaimedOverlayTest() {
        const auto ui = kit::MakeUi(SceneObject::Create("GameUIManager", false));
        const auto screen = BuildGameplayScreen(ui);
        popup = BuildGoldClaimedOverlay(ui);
        fade = BuildEventFadeOverlay(ui);
        ui->autoOpenScreen = screen;
        ui.Object().SetActive(true);
        RunFrames(30);
    }

    bool Shown() const { return popup->VisibilityState() == UIViewBase::UIVisibilityState::Showed; }
    bool Hidden() const { return popup->VisibilityState() == UIViewBase::UIVisibilityState::Hidden; }
    std::string Label() const { return popup->amountText->Text(); }
    // Counts active coins only, in a container beside the popup; a container that is missing
    // counts as no coins.
    int FlyingCoins() const {
        const SceneObject* holder = popup->Object().Parent()->Find("Container_CoinFly");
        int count = 0;
        for (const SceneObject* coin : holder ? holder->Children() : std::span<SceneObject* const>()) {
            count += coin->IsActive() ? 1 : 0;
        }
        return count;
    }

    Ref<GoldClaimedOverlay> popup;
    Ref<EventFadeOverlay> fade;
};

TEST_F(GoldClaimedOverlayTest, AGainPopsUpCountsInAndHidesWithCoinsFlyingToTheCounter) {
    SaveManager::AddGolds(1000);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 1.0));
    RunFor(0.6);
    EXPECT_EQ(Label(), "+1,000");
    EXPECT_TRUE(popup->Shout().empty()) << "A coin alone earns no shout.";

    SaveManager::AddGolds(250); // a gain while it shows keeps it up and adds to it
    // Long enough for the count to reach 1000 + 250, yet short enough that the popup is still up.
    RunFor(0.6);
    EXPECT_EQ(Label(), "+1,250");
    EXPECT_TRUE(Shown());
    // Hiding is a short state between shown and hidden, and the coins start with it, so it is
    // caught here and given a frame.
    ASSERT_TRUE(RunUntil([&] { return popup->VisibilityState() == UIViewBase::UIVisibilityState::Hiding; }, 1.0));
    RunFrames();
    EXPECT_EQ(FlyingCoins(), 10);
    ASSERT_TRUE(RunUntil([&] { return Hidden(); }, 1.0));
    EXPECT_TRUE(RunUntil([&] { return FlyingCoins() == 0; }, 2.0)) << "Every coin lands.";
}

TEST_F(GoldClaimedOverlayTest, PreviewedGoldCountsOnceAndACancelTakesItOffTheLabel) {
    RewardSourceReporter::ReportPending(RewardSource::Airtime, 500);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 1.0));
    RunFor(0.6);
    // The payment settles the preview of the same amount, so the total stays 500 instead of
    // growing to 1000.
    SaveManager::AddGolds(500);
    RunFor(0.6);
    EXPECT_EQ(popup->ShownTotal(), 500);
    EXPECT_EQ(Label(), "+500");

    RewardSourceReporter::ReportPending(RewardSource::Airtime, 300);
    RunFor(0.6);
    EXPECT_EQ(Label(), "+800");
    RewardSourceReporter::CancelPending(RewardSource::Airtime, 300);
    // Checked without running a frame: a cancel corrects the label at once, 800 - 300.
    EXPECT_EQ(Label(), "+500");

    RewardSourceReporter::ReportPending(RewardSource::Airtime, 100);
    SaveManager::AddGolds(100);
    RewardSourceReporter::CancelPending(RewardSource::Airtime, 100); // already paid: nothing to take back
    RunFor(0.6);
    EXPECT_EQ(Label(), "+600");
}

TEST_F(GoldClaimedOverlayTest, ALabelCancelledToNothingHides) {
    RewardSourceReporter::ReportPending(RewardSource::Airtime, 40);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 1.0));
    RunFor(0.3);
    // The cancel leaves a total of zero, and a popup with nothing to tell must not stay up.
    RewardSourceReporter::CancelPending(RewardSource::Airtime, 40);
    EXPECT_TRUE(RunUntil([&] { return Hidden(); }, 1.0));
}

TEST_F(GoldClaimedOverlayTest, ARecentActionRewardGetsItsShout) {
    RewardSourceReporter::Report(RewardSource::Drift);
    // One second between action and gold still links the two; the 1.6 seconds further down no
    // longer do.
    RunFor(1.0);
    SaveManager::AddGolds(120);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 1.0));
    RunFrames();
    // The shout is one of several, so the test accepts each of the drift lines.
    EXPECT_THAT(std::string(popup->Shout()), AnyOf(Eq("SICK DRIFT!"), Eq("DRIFT MASTER!"), Eq("SMOKIN' TIRES!")));

    // The first popup must be gone, or the second gain would join it and its shout.
    ASSERT_TRUE(RunUntil([&] { return Hidden(); }, 3.0));
    RewardSourceReporter::Report(RewardSource::Drift);
    RunFor(1.6); // too long ago
    SaveManager::AddGolds(120);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 1.0));
    RunFrames();
    EXPECT_TRUE(popup->Shout().empty());
}

// A result pays out just before the fade to black that takes the car back to the road.
TEST_F(GoldClaimedOverlayTest, TheBlackFadeCoversThePopupAndItsFlyingCoins) {
    SaveManager::AddGolds(1000);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 1.0));
    const Task<> black = fade->ToBlackAsync(0.2f);
    // Outlasts the fade of 0.2 seconds, so the black is complete before anything is looked up.
    RunFor(0.3);
    ASSERT_EQ(fade->Alpha(), 1.0f);
    for (const std::string_view part : {"amountText", "panel"}) {
        const std::optional<CanvasQuery::Target> found = CanvasQuery::Find(part);
        ASSERT_TRUE(found) << part;
        EXPECT_TRUE(found->isCovered) << part;
    }
    // The coins start only when the popup hides, which goes on beneath the black, so they need a
    // check of their own.
    ASSERT_TRUE(RunUntil([&] { return FlyingCoins() > 0; }, 2.0));
    const SceneObject& coin = *popup->Object().Parent()->Find("Container_CoinFly")->Children().front();
    const std::optional<CanvasQuery::Target> found = CanvasQuery::Find(coin.Name());
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isCovered);
}

TEST_F(GoldClaimedOverlayTest, APauseThatComesAsItPopsUpKeepsItsGoldUntilTheGameResumes) {
    SaveManager::AddGolds(1000);
    RunFrames(2);
    // The pause must strike during the entry animation, before the gold has been counted in.
    ASSERT_EQ(popup->VisibilityState(), UIViewBase::UIVisibilityState::Showing);
    PausedOverlays paused;
    paused.SetAside();
    RunFor(1.0);
    EXPECT_TRUE(Hidden()) << "nothing stands over the pause";
    paused.Restore();
    // After the resume the popup comes back by itself, with the whole amount and without a new
    // gain.
    RunFor(0.6);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Label(), "+1,000");

    RunFor(0.6); // a popup set aside after its gold was counted in does not come back empty
    paused.SetAside();
    RunFrames();
    paused.Restore();
    EXPECT_TRUE(Hidden());
}

TEST_F(GoldClaimedOverlayTest, AFewCoinsFlyForLittleGoldAndNoMoreThanTenForMuch) {
    EXPECT_EQ(popup->CoinCountFor(1000), 10);
    // The count is held between five and ten: 60 gold gets the minimum, while 300 already reaches
    // the maximum.
    EXPECT_EQ(popup->CoinCountFor(60), 5);
    EXPECT_EQ(popup->CoinCountFor(300), 10);
    // Zero gold per coin gives the minimum instead of a division by zero.
    popup->goldPerCoin = 0;
    EXPECT_EQ(popup->CoinCountFor(300), 5);
}

} // namespace
} // namespace tolvane
