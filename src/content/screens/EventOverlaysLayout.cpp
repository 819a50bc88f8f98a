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

    const auto card = view.Card("slidePanel").Width(560.0f).At(Right, theme::Margin, 60.0f);
    view->slidePanel = card;

    const auto head = card.Row("head", 20.0f).Align(Left);
    const auto badge = head.Disc("iconBadge", theme::Gold, 96.0f);
    view->eventIconImage = badge.Icon("eventIconImage", "timer", 58.0f).Tint(theme::Ink);
    view->eventIcons = {{EventType::TimeTrial, Sprite::Icon("timer")},
                        {EventType::JumpChallenge, Sprite::Icon("trending-up")},
                        {EventType::WatchAndEarn, Sprite::Icon("youtube-play")}};
    const auto words = head.Column("words", 2.0f).Align(Left).Grow();
    words.Text("eventCaption", "EVENT", Role::Caption).Align(Left);
    view->eventNameText = words.Text("eventNameText", "TIME TRIAL", Role::Title).FontSize(44.0f).Align(Left);
    view->closeButton = card.CloseButton();

    const auto reward = card.Panel("reward").Tint(theme::Sunken).AsRow(14.0f).Pad(24.0f, 16.0f);
    reward->look.glowSize = 0.0f;
    reward.Text("rewardCaption", "WIN", Role::Caption).Align(Left).Grow();
    reward.Coin(44.0f);
    view->rewardText = reward.Text("rewardText", "2000", Role::Number).Tint(theme::Gold);

    const auto start = card.PrimaryButton("startButton", "START", "flag-checkered").Key("Return");
    view->startButton = start;
    view->startButtonLabel = start.Caption();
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
    const auto panel = view.Panel("timer").AsRow(18.0f).Pad({22.0f, 34.0f, 10.0f, 10.0f}).At(Top, 0.0f, theme::Margin);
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
    const auto view = ui.View<EventFadeOverlay>("EventFadeOverlay", Transition::None);
    KeepOutOfTheWay(view);
    view.Backdrop("black").Tint(Color::Black);
    view->canvasGroup->alpha = 0.0f;
    return view;
}

} // namespace tolvane
