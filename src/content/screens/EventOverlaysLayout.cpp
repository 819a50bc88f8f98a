#include "content/screens/EventOverlaysLayout.h"

#include "engine/canvas/Sprite.h"
#include "ui/widgets/TimerTextWidget.h"

namespace tolvane {

using namespace kit;

namespace {

/// Over the road, out of the player's way and never the one that Escape closes.
template <class V>
void KeepOutOfTheWay(const Node<V>& view) {
    view->hideFromActiveUis = true;
    view->disablePlayerInputsWhenThisUIActive = false;
}

} // namespace

Node<EventEntryOverlay> BuildEventEntryOverlay(const Box& ui) {
    // It slides by its own code, which the view's animation events start.
    const auto view = ui.View<EventEntryOverlay>("EventEntryOverlay", Transition::None);
    KeepOutOfTheWay(view);
    view->hasTransitionAnimations = true;
    view->playShowAnimation.Add(&*view, &EventEntryOverlay::PlayShowAnimation);
    view->playHideAnimation.Add(&*view, &EventEntryOverlay::PlayHideAnimation);

    // Under the place of the gold offer, which a pickup can open beside the area, and above the driving buttons, which
    // stay free to drive away with.
    const auto card = view.Panel("slidePanel")
                          .AsRow(16.0f)
                          .Pad(18.0f, 18.0f)
                          .Size(GoldOfferWidth, EventPromptHeight)
                          .At(TopRight, theme::Margin, GoldOfferTop + GoldOfferHeight + theme::Gap);
    view->slidePanel = card;

    const auto badge = card.Disc("iconBadge", theme::Gold, 76.0f);
    view->eventIconImage = badge.Icon("eventIconImage", "timer", 46.0f).Tint(theme::Ink);
    view->eventIcons = {{EventType::TimeTrial, Sprite::Icon("timer")},
                        {EventType::JumpChallenge, Sprite::Icon("trending-up")},
                        {EventType::WatchAndEarn, Sprite::Icon("youtube-play")}};
    // A long name comes in two lines.
    const auto name = card.Text("eventNameText", "TIME TRIAL", Role::Title).FontSize(34.0f).Align(Left).Grow();
    name->EditStyle().lineSpacing = 0.9f;
    view->eventNameText = name;
    const auto reward = card.Row("reward", 8.0f);
    reward.Coin(38.0f);
    view->rewardText = reward.Text("rewardText", "2000", Role::Number).FontSize(36.0f).Tint(theme::Gold);

    const auto start = card.PrimaryButton("startButton", "START").Pad(30.0f, 0.0f).Key("Return");
    view->startButton = start;
    view->startButtonLabel = start.Caption();
    // No Escape on it: while driving, Escape is the pause button's.
    view->closeButton = card.RoundButton("closeButton", "close", 56.0f, Tone::Secondary);
    return view;
}

Node<EventCountdownOverlay> BuildEventCountdownOverlay(const Box& ui) {
    const auto view = ui.View<EventCountdownOverlay>("EventCountdownOverlay", Transition::None);
    KeepOutOfTheWay(view);
    const auto text = view.Text("countdownText", "3", Role::Display).FontSize(260.0f).Size(900.0f, 360.0f);
    text.GetRect().SetPivot(Center); // it punches about its middle
    text->look.outlineWidth = 0.08f;
    view->countdownText = text;
    return view;
}

Node<EventHudOverlay> BuildEventHudOverlay(const Box& ui) {
    const auto view = ui.View<EventHudOverlay>("EventHudOverlay", Transition::Drop);
    KeepOutOfTheWay(view);
    // Under the gold counter, in line with it: the middle of the top is where the gold that a jump or a drift pays
    // comes up, and beside the counter no place is free of it once the gold grows.
    constexpr float PauseButton = 88.0f;
    const auto panel =
        view.Panel("timer")
            .AsRow(18.0f)
            .Pad({22.0f, 34.0f, 10.0f, 10.0f})
            .At(TopRight, theme::Margin + PauseButton + theme::Gap, theme::Margin + PauseButton + theme::Gap);
    panel->look.cornerRadius = 46.0f;
    panel->catchesPointer = false;
    panel.Icon("timerIcon", "timer", 54.0f).Tint(theme::Gold);
    const auto text = panel.Text("timerTextWidget", "00:30", Role::Number).FontSize(58.0f).Width(150.0f);
    auto& timer = text.Object().AddComponent<TimerTextWidget>();
    timer.textLabel = text;
    view->timerTextWidget = timer;
    return view;
}

Node<EventFadeOverlay> BuildEventFadeOverlay(const Box& ui) {
    const auto view = ui.View<EventFadeOverlay>("EventFadeOverlay", Transition::None).SortOrder(theme::FadeSortOrder);
    KeepOutOfTheWay(view);
    view.Backdrop("black").Tint(Color::Black);
    view->canvasGroup->alpha = 0.0f;
    return view;
}

} // namespace tolvane
