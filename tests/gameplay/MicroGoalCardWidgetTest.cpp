/*
 * Checks how a goal card on the HUD shows time, progress and completion. The real city is started
 * and its unused third card is driven directly through ShowGoal, SetRemainingSeconds, SetProgress
 * and PlayCompleted, with no manager behind it. Each ShowGoal is followed by half a second of play
 * before the card is read.
 */
#include "gameplay/goals/MicroGoalCardWidget.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "gameplay/goals/MicroGoalDefinition.h"
#include "gameplay/goals/MicroGoalManager.h"
#include "support/JourneyTest.h"
#include "ui/widgets/EnhancedButton.h"

namespace tolvane {
namespace {

/// The HUD's third card, which the city's two goal slots leave free.
class MicroGoalCardWidgetTest : public JourneyTest {
protected:
    void SetUp() override {
        StartInCity();
        card = game->Find("slot2").at(0)->GetComponent<MicroGoalCardWidget>();
    }

    // The target and label are left at the definition's defaults for the kind, which is where the
    // 100 in "REACH 100 KM/H" comes from.
    static MicroGoalPtr Goal(MicroGoalType kind) {
        auto goal = std::make_shared<MicroGoalDefinition>();
        goal->goalType = kind;
        goal->timeoutSeconds = 59.2f;
        goal->rewardGold = 80;
        return goal;
    }

    Ref<MicroGoalCardWidget> card;
};

TEST_F(MicroGoalCardWidgetTest, TheCountdownTurnsToTheWarningColourForItsLastTenSeconds) {
    card->ShowGoal(Goal(MicroGoalType::ReachSpeed));
    game->Run(0.5);
    EXPECT_EQ(card->timerText->Text(), "60s") << "whole seconds, rounded up";
    EXPECT_EQ(card->rewardText->Text(), "+80");
    EXPECT_EQ(card->labelText->Text(), "REACH 100 KM/H");
    EXPECT_EQ(card->timerText->color, card->timerColor);
    card->SetRemainingSeconds(11);
    EXPECT_EQ(card->timerText->color, card->timerColor);
    // The limit itself counts as a warning: 11 keeps the normal colour and 10 changes it. Time
    // below zero is shown as 0.
    card->SetRemainingSeconds(10);
    EXPECT_EQ(card->timerText->color, card->timerWarningColor);
    card->SetRemainingSeconds(-3);
    EXPECT_EQ(card->timerText->Text(), "0s");
}

TEST_F(MicroGoalCardWidgetTest, AGoalAlmostDonePulsesUntilItFallsBackAndAnAdGoalPulsesFromTheStart) {
    card->ShowGoal(Goal(MicroGoalType::DriveDistance));
    game->Run(0.5);
    card->SetProgress(0.74f, false);
    EXPECT_FALSE(card->IsPulsing());
    // Pulsing starts at exactly 0.75 and stops as soon as progress is below it, with no margin
    // between the two.
    card->SetProgress(0.75f, false);
    EXPECT_TRUE(card->IsPulsing());
    card->SetProgress(0.74f, false);
    EXPECT_FALSE(card->IsPulsing());
    EXPECT_FALSE(card->watchButton->Object().IsActive());

    // The same card is shown again without being closed, so ShowGoal has to switch on the watch
    // button that the previous goal left hidden.
    card->ShowGoal(Goal(MicroGoalType::WatchRewardedAd));
    game->Run(0.5);
    EXPECT_TRUE(card->IsAdGoal());
    EXPECT_TRUE(card->IsPulsing());
    EXPECT_TRUE(card->watchButton->Object().IsActive());
    card->SetProgress(0.1f, false);
    EXPECT_TRUE(card->IsPulsing()) << "progress leaves an ad goal alone";
}

TEST_F(MicroGoalCardWidgetTest, ACompletedCardFlashesFillsAndIsGoneAfterItsFade) {
    card->ShowGoal(Goal(MicroGoalType::UseNitro));
    game->Run(0.5);
    card->PlayCompleted();
    EXPECT_FLOAT_EQ(card->progressFill->FillAmount(), 1.0f);
    EXPECT_EQ(card->progressFill->color, card->completedColor);
    // The card is still there 0.9 seconds after completion and gone by 1.2.
    game->Run(0.9);
    EXPECT_TRUE(card->cardRoot->IsActive()) << "still fading";
    game->Run(0.3);
    EXPECT_FALSE(card->cardRoot->IsActive());
}

} // namespace
} // namespace tolvane
