#include "engine/core/Time.h"
#include "support/CanvasTest.h"
#include "ui/widgets/ButtonUIState.h"
#include "ui/widgets/GroupButtonWidget.h"

namespace tolvane {
namespace {

using namespace kit;
using testing::ElementsAre;

using ButtonWidgetsTest = CanvasTest;

TEST_F(ButtonWidgetsTest, EachChangeOfStateIsReportedOnceAndBeforeThePointerCallback) {
    const auto group = ui.Group("group").With<FadeGroup>();
    const auto button = group.PrimaryButton("play", "Play");
    std::string story;
    button->StateChanged.Add([&](ControlState state) { story += "NHPSD"[static_cast<int>(state)]; });
    button->OnPointerEnterAction = [&] { story += "enter "; };
    button->OnPointerDownAction = [&] { story += "down "; };
    button->OnPointerUpAction = [&] { story += "up "; };
    button->OnPointerExitAction = [&] { story += "exit "; };
    Show();
    Click(button);
    Click({5, 5});
    EXPECT_EQ(std::exchange(story, ""), "Henter Pdown Sup exit N");

    group->interactable = false;
    RunFrames();
    EXPECT_EQ(story, "");
    button->SetInteractable(false);
    EXPECT_EQ(story, "D");
}

TEST_F(ButtonWidgetsTest, StateLooksChangeOnlyWhatTheyAreAllowedTo) {
    const auto button = ui.PrimaryButton("play", "Play", "play");
    ButtonUIState& looks = *button.With<ButtonUIState>();
    looks.enhancedButton = button;
    looks.targetGraphic = button.Symbol();
    looks.targetText = button.Caption();
    looks.canChangeSprite = true;
    looks.normalState.imageColor = Color::Blue;
    looks.pressedState.targetSprite = Sprite::Icon("pause");
    looks.selectedState.textColor = Color::Red;
    Show();
    EXPECT_EQ(looks.targetGraphic->color, Color::Blue);
    EXPECT_EQ(looks.targetText->color, theme::Ink);

    looks.canChangeTextProperties = true;
    Click(button);
    EXPECT_EQ(looks.targetGraphic->sprite, Sprite::Icon("pause"));
    EXPECT_EQ(looks.targetText->color, Color::Red);

    looks.SetEnabled(false);
    Click({5, 5});
    EXPECT_EQ(looks.targetText->color, Color::Red);
}

TEST_F(ButtonWidgetsTest, AClickIsReportedOnceAfterTheSqueezeEvenInAPause) {
    const auto widget = ui.PrimaryButton("play", "Play").With<ButtonWidget>();
    int clicks = 0;
    widget->OnClick.Add([&] { ++clicks; });
    Time::SetScale(0.0f);
    Show();
    Click(widget);
    Click(widget);
    EXPECT_LT(widget->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(clicks, 0);
    RunFor(0.5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(widget->GetTransform().LocalScale(), math::One);

    widget->useClickAnimation = false;
    Click(widget);
    EXPECT_EQ(clicks, 2);
    widget->SetButtonWidgetInteraction(false);
    Click(widget);
    EXPECT_EQ(clicks, 2);

    widget->SetButtonWidgetInteraction(true);
    widget->useClickAnimation = true;
    Click(widget);
    widget.Object().Destroy();
    RunFor(0.5);
    EXPECT_EQ(clicks, 2) << "a button that is gone reports no click";
}

TEST_F(ButtonWidgetsTest, SwitchingAHeldButtonOffEndsTheHold) {
    const auto widget = ui.PrimaryButton("gas", "Gas").With<ButtonWidget>();
    int heldFrames = 0;
    int releases = 0;
    widget->OnClicking.Add([&] { ++heldFrames; });
    widget->OnClickUp.Add([&] { ++releases; });
    Show();
    Press(CenterOf(widget));
    RunFrames(2);
    widget.Object().SetActive(false);
    Release(CenterOf(widget));
    widget.Object().SetActive(true);
    RunFrames(5);
    EXPECT_EQ(heldFrames, 3);
    EXPECT_EQ(releases, 1);

    Press(CenterOf(widget));
    RunFrames(2);
    widget->SetButtonWidgetInteraction(false);
    RunFrames(5);
    Release(CenterOf(widget));
    EXPECT_EQ(heldFrames, 6);
    EXPECT_EQ(releases, 2) << "told once, when it could no longer be held";
}

TEST_F(ButtonWidgetsTest, AnInterruptedCrossFadeEndsOnTheLatestLook) {
    const auto widget = ui.RoundButton("tab", "star-outline").With<ButtonWidget>();
    const auto icon = widget.Symbol();
    GraphicSwapTarget& swap = widget->swapTargets.emplace_back();
    swap.graphic = icon;
    swap.changeStyle = ChangeStyle::Sprite | ChangeStyle::Color;
    swap.animateSprite = swap.animateColor = true;
    swap.normalSprite = icon->sprite;
    swap.selectedSprite = Sprite::Icon("star");
    swap.selectedColor = theme::Gold;
    Show();
    widget->Select();
    RunFor(0.15);
    EXPECT_EQ(icon->sprite, swap.selectedSprite);
    EXPECT_LT(icon->opacity, 1.0f);

    widget->Deselect();
    widget->Select();
    widget->Deselect();
    RunFor(0.5);
    EXPECT_EQ(icon->sprite, swap.normalSprite);
    EXPECT_EQ(icon->opacity, 1.0f);
    EXPECT_EQ(icon->color, Color::White);
}

TEST_F(ButtonWidgetsTest, AGroupKeepsOneButtonSelected) {
    const auto group = ui.Row("tabs").With<GroupButtonWidget>();
    const std::array tabs{group.Tile("a").With<ButtonWidget>(), group.Tile("b").With<ButtonWidget>()};
    tabs[0]->useClickAnimation = tabs[1]->useClickAnimation = false;
    group->initialSelected = tabs[0];
    int ownClicks = 0;
    tabs[1]->OnClick.Add([&] { ++ownClicks; });
    std::vector<std::string> reports;
    group->OnButtonSelected.Add([&](const Ref<ButtonWidget>& button, bool isFromClick) {
        reports.push_back(button->Name() + (isFromClick ? " clicked" : ""));
    });
    Show();
    Click(tabs[1]);
    EXPECT_EQ(group->previouslySelected, &*tabs[0]);
    Click(tabs[1]);
    EXPECT_FALSE(group->LastSelected());

    group->ResetButtons(true);
    group->allowDeselectOnReselect = false;
    group->disableReselectCallback = true;
    group->SelectCustom(1);
    Click(tabs[1]);
    group->SelectCustom(2);
    EXPECT_EQ(group->LastSelected(), &*tabs[1]);
    EXPECT_THAT(reports, ElementsAre("a", "b clicked", "b clicked", "b"));
    EXPECT_EQ(ownClicks, 2);
    EXPECT_TRUE(log.Contains("Button not found in the group to select: 2"));
}

} // namespace
} // namespace tolvane
