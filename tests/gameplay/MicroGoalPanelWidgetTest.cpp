/*
 * Plays the city scene and compares the HUD's goal cards with what the goal manager holds. SetUp
 * saves one driven kilometre while still in the garage, so a milestone reward is due on arrival,
 * and closes the rating popup if it is up. The tests then read the manager's pool and active goals
 * directly and look for their texts on the screen. The layout test needs cards, reward and ad
 * offer up together before it changes the screen size.
 */
#include "gameplay/goals/MicroGoalPanelWidget.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/render/Screen.h"
#include "gameplay/ScreenFit.h"
#include "gameplay/goals/MicroGoalCardWidget.h"
#include "gameplay/goals/MicroGoalDefinition.h"
#include "gameplay/goals/MicroGoalManager.h"
#include "gameplay/gold/ClaimGoldMultiplierWithAdsOverlay.h"
#include "gameplay/gold/GoldMultiplierAdOffer.h"
#include "gameplay/milestones/MilestoneCompletedOverlay.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "ui/navigation/GameUIManager.h"

#include <set>

namespace tolvane {
namespace {

/// The city's HUD with the goal cards of the city's own goal table.
class MicroGoalPanelJourney : public JourneyTest {
protected:
    void SetUp() override {
        StartInGarage();
        SaveManager::SetDistanceDrivenKm(1); // a milestone reward waits
        SaveManager::Save();
        DriveIntoCity();
        if (game->ShowsView("RateUsPopup")) {
            game->Click("closeButton");
        }
        manager = MicroGoalManager::Current();
        ASSERT_TRUE(manager);
    }

    // Finds the card through its slot object's name, such as "slot0" for slot 0. The call to at(0)
    // throws if no object has that name.
    MicroGoalCardWidget& Card(int slot) const {
        return *game->Find(fmt::format("slot{}", slot)).at(0)->GetComponent<MicroGoalCardWidget>();
    }
    // Looks at the card's root and its parents, so a card under an inactive parent counts as
    // hidden too.
    bool CardShown(int slot) const { return Card(slot).cardRoot->IsActiveInHierarchy(); }

    Ref<MicroGoalManager> manager;
};

TEST_F(MicroGoalPanelJourney, TheCityOffersEveryKindOfGoalEachWithAnIcon) {
    std::set<MicroGoalType> kinds;
    for (const MicroGoalPtr& goal : manager->goalPool) {
        kinds.insert(goal->goalType);
        EXPECT_TRUE(goal->icon) << EnumName(goal->goalType);
        EXPECT_GT(goal->rewardGold, 0);
        // A brace left in the finished label would be a placeholder of labelFormat that was not
        // filled in.
        EXPECT_THAT(goal->BuildLabel(), testing::Not(testing::HasSubstr("{"))) << goal->labelFormat;
    }
    // The set keeps one entry per kind, so several goals of one kind count once.
    EXPECT_EQ(kinds.size(), 14u);
}

TEST_F(MicroGoalPanelJourney, TheCardsFollowTheirSlotsAndLeaveTheSpareOneHidden) {
    ASSERT_TRUE(game->RunUntil([&] { return CardShown(0) && CardShown(1); }, 5.0)) << "after the start delay";
    EXPECT_FALSE(CardShown(2)) << "two slots are in use";
    MicroGoalPtr first;
    MicroGoalPtr second;
    float progress = 0.0f;
    int seconds = 0;
    ASSERT_TRUE(manager->TryGetActiveGoal(0, first, progress, seconds));
    ASSERT_TRUE(manager->TryGetActiveGoal(1, second, progress, seconds));
    EXPECT_NE(first, second) << "never the same goal on two cards";
    EXPECT_TRUE(game->ShowsText(first->BuildLabel()));
    EXPECT_TRUE(game->ShowsText(fmt::format("+{}", second->rewardGold)));
}

TEST_F(MicroGoalPanelJourney, GoalsBarRewardAndOfferFitEveryScreenBesideTheHudAndLeaveTheMiddleClear) {
    // Raising the count in the running city fills the spare card as well, so the layout is checked
    // at its fullest.
    manager->slotCount = 3;
    ASSERT_TRUE(game->RunUntil([&] { return CardShown(0) && CardShown(1) && CardShown(2); }, 6.0));
    ASSERT_TRUE(game->RunUntil([&] { return game->ShowsView("MilestoneCompletedOverlay"); }, 2.0));
    ASSERT_TRUE(game->RunUntil([&] { return game->ShowsView("ClaimGoldMultiplierWithAdsOverlay"); }, 2.0));
    // The screen size is shared state, so it is put back once the sizes have been tried.
    const IVec2 before = Screen::Size();
    for (const IVec2& size : {IVec2(1280, 720), IVec2(2560, 1080), IVec2(1024, 768)}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        Screen::SetSize(size);
        // The layout gets a moment to follow the new size before the rectangles are read.
        game->Run(0.1);

        ScreenParts parts;
        const auto add = [&](std::string name, const SceneObject& object) {
            parts.emplace_back(std::move(name), object.GetComponent<CanvasRect>()->ScreenRect());
        };
        for (const Ref<Button>& button : CanvasQuery::ClickableButtons()) {
            const std::string& name = button->Object().Name();
            // Listed on their own, these buttons would overlap the very card that contains them.
            if (name != "claimButton" && name != "watchButton") { // inside the cards checked below
                add(button->Object().Name(), button->Object());
            }
        }
        // These HUD parts are looked up by name, as the button query would not list a part that is
        // no button.
        for (const std::string_view name : {"damageGauge", "goldWidget", "minimap"}) {
            for (SceneObject* found : game->Find(name)) {
                add(std::string(name), *found);
            }
        }
        for (int slot = 0; slot < 3; ++slot) {
            add(fmt::format("card{}", slot), *Card(slot).cardRoot);
        }
        const auto& ui = *GameUIManager::Instance();
        add("rewardCard", *ui.GetOverlayUI<MilestoneCompletedOverlay>()->Content()->Object().Find("card"));
        add("offerCard", *ui.GetOverlayUI<ClaimGoldMultiplierWithAdsOverlay>()->Content()->Object().Find("card"));
        ExpectPartsFit(size, parts, {{MiddleOfTheRoad(size), "is in the middle of the road"}});
    }
    Screen::SetSize(before);
}

} // namespace
} // namespace tolvane
