/*
 * Fills the event prompt from the data it is shown with, slides it in and out, and passes its
 * button presses to the `EventManager`. A slide moves the panel between its home and one panel
 * width aside while the alpha follows, and a new slide replaces the one before it. Positions are
 * worked out from a home captured once. `OnShowed` and `OnHidden` then stop the tween and settle
 * the panel, so an immediate show or hide that played no slide still ends at home.
 */
#include "gameplay/events/EventEntryOverlay.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "gameplay/events/EventManager.h"
#include "monetization/ads/ButtonInterstitial.h"
#include "ui/widgets/EnhancedButton.h"

namespace tolvane {

void EventEntryOverlay::OnCreate() {
    OverlayBase::OnCreate();
    CaptureHome();
    ListenToClicks(startButton, this, &EventEntryOverlay::OnStartClicked);
    ListenToClicks(closeButton, this, &EventEntryOverlay::OnCloseClicked);
}

void EventEntryOverlay::OnDestroy() {
    KillSlide();
    for (const Ref<EnhancedButton>& button : {startButton, closeButton}) {
        if (button) {
            button->Clicked.Remove(this);
        }
    }
}

Ref<CanvasRect> EventEntryOverlay::SlideTarget() const {
    return slidePanel ? slidePanel : content;
}

bool EventEntryOverlay::ShouldRestoreAfterSuppression() const {
    return EventManager::Exists() && EventManager::Instance()->IsEntryPromptOpen();
}

// Reads the home once: a later read could catch the panel in mid-slide and take that place for its
// home. Without a target the flag stays false, so the next caller tries again.
void EventEntryOverlay::CaptureHome() {
    if (_homeCaptured) {
        return;
    }
    if (const Ref<CanvasRect> target = SlideTarget()) {
        _panelHomePosition = target->AnchoredPosition();
        _homeCaptured = true;
    }
}

void EventEntryOverlay::OnBeforeShowing(bool immediate, const UIData& uiData) {
    OverlayBase::OnBeforeShowing(immediate, uiData);
    // The pointer form of `any_cast` gives null for data of another type, and the prompt then
    // keeps its former texts and icon.
    if (const auto* data = std::any_cast<EventEntryData>(&uiData)) {
        if (startButtonLabel) {
            startButtonLabel->SetText(data->actionLabel);
        }
        if (rewardText) {
            rewardText->Format("{}", data->rewardAmount);
        }
        if (eventNameText) {
            eventNameText->SetText(data->title);
        }
        if (eventIconImage) {
            // A type without an icon keeps the picture it had, rather than showing an empty frame.
            if (const auto icon = eventIcons.find(data->eventType); icon != eventIcons.end() && icon->second) {
                eventIconImage->sprite = icon->second;
            }
        }
    }
    // Undoes the lock that `OnStartClicked` puts on the button; without this, a prompt shown again
    // could not be started.
    if (startButton) {
        startButton->SetInteractable(true);
    }
}

void EventEntryOverlay::KillSlide() {
    _transitionTween.Kill();
    _transitionTween = {};
}

void EventEntryOverlay::PlayShowAnimation() {
    Slide(false);
}

void EventEntryOverlay::PlayHideAnimation() {
    Slide(true);
}

void EventEntryOverlay::Slide(bool out) {
    CaptureHome();
    const Ref<CanvasRect> target = SlideTarget();
    // With nothing to move, no tween would ever report the end, so it is reported here.
    if (!target) {
        OnAnimationDone();
        return;
    }
    KillSlide();
    _lastOpWasHide = out;
    // The completion callback compares its own id with the latest, so a slide that has been
    // replaced cannot report the end of its successor.
    const int id = ++_transitionId;
    const Vec2 home = _panelHomePosition;
    // With home at x = 0 and a panel 800 wide, aside is x = 800 at the same height.
    const Vec2 aside = home + Vec2(target->Size().x, 0.0f);
    FadeGroup* const group = canvasGroup.Get();
    const Ease ease = out ? hideEase : showEase;
    TweenSequence sequence;
    // Only a show sets a starting pose. A hide starts from wherever the panel and alpha are, so
    // closing in the middle of a show turns back without a jump.
    if (!out) {
        if (group) {
            group->alpha = 0.0f;
        }
        target->SetAnchoredPosition(aside);
    }
    sequence.Then(tweens::AnchoredPosition(*target, out ? aside : home, transitionDuration).Eased(ease));
    if (group) {
        sequence.Together(tweens::Fade(*group, out ? 0.0f : 1.0f, transitionDuration).Eased(ease));
    }
    _transitionTween = sequence.Unscaled().OwnedBy(Object()).WhenCompleted([this, id] {
        if (id == _transitionId) {
            OnAnimationDone();
        }
    });
}

void EventEntryOverlay::OnShowed(bool immediate, const UIData& uiData) {
    OverlayBase::OnShowed(immediate, uiData);
    // A tween still running would overwrite the resting values set below.
    KillSlide();
    CaptureHome();
    if (content) {
        content->Object().SetActive(true);
    }
    if (canvasGroup) {
        canvasGroup->alpha = 1.0f;
    }
    if (const Ref<CanvasRect> target = SlideTarget(); target && _homeCaptured) {
        target->SetAnchoredPosition(_panelHomePosition);
    }
}

void EventEntryOverlay::OnHidden(bool immediate) {
    OverlayBase::OnHidden(immediate);
    KillSlide();
    const Ref<CanvasRect> target = SlideTarget();
    // An immediate hide only puts the panel back home. After a hide slide the panel stands one
    // width aside, so it also returns home, and the content goes inactive in the same call;
    // `OnShowed` activates it again.
    if (immediate) {
        if (target && _homeCaptured) {
            target->SetAnchoredPosition(_panelHomePosition);
        }
    } else if (_lastOpWasHide) {
        if (canvasGroup) {
            canvasGroup->alpha = 0.0f;
        }
        if (target && _homeCaptured) {
            target->SetAnchoredPosition(_panelHomePosition);
        }
        if (content) {
            content->Object().SetActive(false);
        }
    }
}

void EventEntryOverlay::OnStartClicked() {
    // Locked until the next `OnBeforeShowing`, so a second tap cannot send Start twice.
    if (startButton) {
        startButton->SetInteractable(false);
    }
    if (EventManager::Exists()) {
        EventManager::Instance()->OnEntryStartPressed();
    }
}

void EventEntryOverlay::OnCloseClicked() {
    if (!EventManager::Exists()) {
        Hide(false);
        return;
    }
    // The manager hides the prompt itself. The interstitial is tried only when a prompt was open,
    // not on a late click after it has closed.
    if (EventManager::Instance()->OnEntryClosePressed()) {
        ButtonInterstitial::TryShow("event_entry_close", "btn_event_entry_close");
    }
}

} // namespace tolvane
