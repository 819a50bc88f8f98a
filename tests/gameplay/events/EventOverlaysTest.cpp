/*
 * Checks the prompt, countdown and fade overlays by themselves, driving them directly where the
 * game would have its event manager do so. The fixture builds all three under one manager object
 * and shows the canvas; tests then start an animation and let time pass, by a fixed number of
 * frames or seconds or by awaiting the task it returned. What matters throughout is the state an
 * overlay ends in after it is interrupted, skipped or given nothing to do.
 */
#include "content/screens/EventOverlaysLayout.h"
#include "content/screens/RuntimeUiTemplates.h"
#include "content/screens/Views.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "gameplay/events/EventCountdownOverlay.h"
#include "gameplay/events/EventEntryOverlay.h"
#include "gameplay/events/EventFadeOverlay.h"
#include "support/CanvasTest.h"

namespace tolvane {
namespace {

using namespace kit;

/// The event overlays as the game lays them out, without an event manager.
class EventOverlaysTest : public CanvasTest {
protected:
    // The three overlays are built under the same manager object before Show, so each test finds
    // them laid out.
    EventOverlaysTest() {
        RegisterRuntimeUi();
        const auto manager = MakeUi(ui.Object());
        entry = BuildEventEntryOverlay(manager);
        countdown = BuildEventCountdownOverlay(manager);
        fade = BuildEventFadeOverlay(manager);
        Show();
    }

    Ref<EventEntryOverlay> entry;
    Ref<EventCountdownOverlay> countdown;
    Ref<EventFadeOverlay> fade;
};

TEST_F(EventOverlaysTest, ThePromptShowsItsEventAndKeepsItsPictureForATypeWithoutAnIcon) {
    entry->Show(false, EventEntryData{"TIME TRIAL", "START", 1500, EventType::TimeTrial});
    RunFor(0.5);
    EXPECT_EQ(entry->VisibilityState(), UIViewBase::UIVisibilityState::Showed);
    EXPECT_EQ(entry->rewardText->PlainText(), "1500");
    EXPECT_EQ(entry->eventIconImage->sprite, entry->eventIcons.at(EventType::TimeTrial));

    // Held as a copy, because the entry for the other event is then erased and the image must be
    // compared with what it showed before.
    const SpritePtr shown = entry->eventIconImage->sprite;
    entry->eventIcons.erase(EventType::WatchAndEarn);
    // Shown over the open prompt, without hiding it first. The label changes and only the picture
    // stays.
    entry->Show(false, EventEntryData{"WATCH &\nEARN", "WATCH AD", 5000, EventType::WatchAndEarn});
    RunFor(0.5);
    EXPECT_EQ(entry->eventIconImage->sprite, shown);
    EXPECT_EQ(entry->startButtonLabel->PlainText(), "WATCH AD");
}

// Measures the slide against its own resting place, so the test does not depend on where the
// layout puts the panel.
TEST_F(EventOverlaysTest, ThePromptSlidesInFromTheRightAndOnlyItsLatestSlideCounts) {
    entry->Show(false, EventEntryData{"TIME TRIAL", "START", 1500, EventType::TimeTrial});
    // Two frames in, the slide has only just begun, so the panel is still far to the right of its
    // rest.
    RunFrames(2);
    const float coming = entry->slidePanel->AnchoredPosition().x;
    RunFor(0.5);
    const Vec2 rest = entry->slidePanel->AnchoredPosition();
    EXPECT_GT(coming, rest.x + 100.0f) << "it comes from beyond the right edge";

    // Shown again halfway out: the slide out never reports, and the view ends shown, at home.
    entry->Hide(false);
    RunFor(0.15);
    entry->Show(false, EventEntryData{"TIME TRIAL", "START", 1500, EventType::TimeTrial});
    // Long enough for the interrupted slide out to have finished as well, had it still been
    // running; it would then have hidden the view or moved the panel.
    RunFor(0.6);
    EXPECT_EQ(entry->VisibilityState(), UIViewBase::UIVisibilityState::Showed);
    EXPECT_EQ(entry->slidePanel->AnchoredPosition(), rest);
    EXPECT_EQ(entry->CanvasGroup()->alpha, 1.0f);
    EXPECT_FALSE(log.Contains("timed out"));
}

// Records each callback with its time, so both the order of the numbers and their spacing can be
// checked.
TEST_F(EventOverlaysTest, TheCountdownNumbersComeASecondApartAndGoEndsIt) {
    std::vector<std::pair<int, float>> steps;
    std::vector<float> at;
    bool went = false;
    const float start = Time::UnscaledNow();
    // Numbers and GO write to the same list of times, giving four entries at about 0, 1, 2 and 3
    // s.
    const Task<> counting = countdown->PlayAsync(
        3, {},
        [&](int number, float seconds) {
            steps.emplace_back(number, seconds);
            at.push_back(Time::UnscaledNow() - start);
        },
        [&] {
            went = true;
            at.push_back(Time::UnscaledNow() - start);
        });
    // Checked before anything is awaited: the call itself already puts up the first number and
    // marks the overlay as one to bring back.
    EXPECT_TRUE(countdown->ShouldRestoreAfterSuppression());
    EXPECT_EQ(countdown->countdownText->PlainText(), "3");
    Await(counting);
    EXPECT_THAT(steps, testing::ElementsAre(std::pair{3, 1.0f}, std::pair{2, 1.0f}, std::pair{1, 1.0f}));
    EXPECT_TRUE(went);
    ASSERT_EQ(at.size(), 4u);
    EXPECT_NEAR(at[3] - at[0], 3.0f, 0.05f);
    EXPECT_EQ(countdown->countdownText->PlainText(), "GO!");
    EXPECT_FALSE(countdown->ShouldRestoreAfterSuppression());
    // The numbers are scaled while they animate, so the text has to be back at its full size when
    // the countdown ends.
    EXPECT_EQ(countdown->countdownText->GetTransform().LocalScale(), Vec3(1.0f));
    EXPECT_NEAR(EventCountdownOverlay::EaseOutBack(0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(EventCountdownOverlay::EaseOutBack(1.0f), 1.0f, 1e-5f);

    // The second run reports into the same variables. Counting from 0 gives no numbers and goes
    // straight to the end callback.
    steps.clear();
    went = false;
    Await(countdown->PlayAsync(
        0, {}, [&](int number, float seconds) { steps.emplace_back(number, seconds); }, [&] { went = true; }));
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(went);
}

// The pointer is caught while the screen is black. Clearing with a length of 0 still has to go
// through the full ending, which switches the content off so that it cannot take clicks.
TEST_F(EventOverlaysTest, AFadeCoversAndBlocksUntilItHasClearedAndAFadeOfNoLengthIsImmediate) {
    Await(fade->ToBlackAsync(0.5f));
    EXPECT_EQ(fade->Alpha(), 1.0f);
    EXPECT_TRUE(fade->CanvasGroup()->catchesPointer);
    Await(fade->ToClearAsync(0.0f));
    EXPECT_EQ(fade->Alpha(), 0.0f);
    EXPECT_FALSE(fade->Content()->Object().IsActive());
}

} // namespace
} // namespace tolvane
