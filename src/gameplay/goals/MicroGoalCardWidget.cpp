/*
 * Shows one micro goal as a card with label, reward, timer and progress bar, and animates its
 * arrival, progress, completion and expiry. `ShowGoal` resets the card and fills it in,
 * `SetProgress` and `SetRemainingSeconds` update it, and `PlayCompleted` or `PlayExpired` fades it
 * out and ends in `HideImmediate`. Running tweens are kept in `_live`; since their kill handlers
 * write final values, code that sets a value directly kills the tween first. The widget parts are
 * optional and tested before use.
 */
#include "gameplay/goals/MicroGoalCardWidget.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "gameplay/goals/MicroGoalDefinition.h"
#include "gameplay/hud/UIFx.h"
#include "ui/widgets/EnhancedButton.h"

namespace tolvane {
namespace {

constexpr float FillSeconds = 0.25f;
constexpr float BarPunchSpacing = 0.35f; // s, unscaled

} // namespace

void MicroGoalCardWidget::OnCreate() {
    if (watchButton) {
        watchButton->Clicked.Add(this, [this] { WatchClicked(); });
    }
}

void MicroGoalCardWidget::OnDestroy() {
    StopPulse();
    _live.fillTween.Kill();
}

bool MicroGoalCardWidget::IsShownInHierarchy() const {
    return cardRoot && cardRoot->IsActiveInHierarchy();
}

// Clearing the handle as well as killing the tween leaves `SetProgress` free to start a new pulse.
void MicroGoalCardWidget::StopPulse() {
    _live.almostTherePulse.Kill();
    _live.almostTherePulse = {};
}

// Puts the card back to its resting look, whatever animation it was in. Tweens are killed before
// the values are written, because their kill handlers write too and would otherwise overwrite the
// reset.
void MicroGoalCardWidget::ResetCard() {
    StopPulse();
    _live.fillTween.Kill();
    for (Tween* tween : {&_live.cardFade, &_live.rewardRise, &_live.rewardGrow, &_live.flash}) {
        tween->Kill();
    }
    // The largest int makes the first time shown count as a drop, whatever it is.
    _lastSeconds = std::numeric_limits<int>::max();
    _isAdGoal = false;
    if (watchButton) {
        watchButton->Object().SetActive(false);
        watchButton->SetInteractable(false);
    }
    if (backgroundImage) {
        backgroundImage->catchesPointer = false;
    }
    if (cardRoot) {
        cardRoot->GetTransform().SetLocalScale(Vec3(1.0f));
        UIFx::EnsureCanvasGroup(cardRoot.Get())->alpha = 1.0f;
    }
    if (rewardText) {
        const Ref<CanvasRect> rect = rewardText->Object().GetComponent<CanvasRect>();
        // Cached once, on the first reset, before `PlayCompleted` has moved the text. Reading it
        // again later could take a half-risen position for the resting one.
        if (!_live.rewardRestCached && rect) {
            _live.rewardRect = rect;
            _live.rewardRestPos = rect->AnchoredPosition();
            _live.rewardRestCached = true;
        }
        if (_live.rewardRect) {
            _live.rewardRect->SetAnchoredPosition(_live.rewardRestPos);
        }
        rewardText->Object().GetTransform().SetLocalScale(Vec3(1.0f));
    }
    if (flashOverlay) {
        flashOverlay->color = flashOverlay->color.WithAlpha(0.0f);
    }
}

void MicroGoalCardWidget::ShowGoal(const std::shared_ptr<const MicroGoalDefinition>& goal) {
    if (!cardRoot || !goal) {
        return;
    }
    ResetCard();
    if (labelText) {
        labelText->SetText(goal->BuildLabel());
    }
    if (rewardText) {
        rewardText->Format("+{}", goal->rewardGold);
    }
    // Without a sprite the icon object is switched off, so the last goal's icon does not stay on
    // the card.
    const bool hasIcon = iconImage && goal->icon;
    if (iconImage) {
        iconImage->Object().SetActive(hasIcon);
        if (hasIcon) {
            iconImage->sprite = goal->icon;
        }
    }
    if (progressFill) {
        progressFill->SetFillAmount(0.0f);
        progressFill->color = progressColor;
    }
    // Rounded up, so a timeout of 29.2 s starts at 30.
    SetRemainingSeconds(math::CeilToInt(goal->timeoutSeconds));
    if (goal->goalType == MicroGoalType::WatchRewardedAd) {
        _isAdGoal = true;
        if (watchButton) {
            watchButton->Object().SetActive(true);
            watchButton->SetInteractable(true);
        }
        if (backgroundImage) {
            backgroundImage->catchesPointer = true;
        }
    }
    UIFx::FadeSlideIn(cardRoot.Get(), SlideOffset, 0.25f);
    if (hasIcon) {
        UIFx::PopIn(&iconImage->Object().GetTransform(), 0.08f, 0.22f, 0.7f);
    }
    if (rewardText) {
        UIFx::PopIn(&rewardText->Object().GetTransform(), 0.14f, 0.22f, 0.7f);
    }
    if (_isAdGoal) {
        // An ad goal pulses from the start; `SetProgress` returns early for it, so its progress
        // does not stop this pulse.
        _live.almostTherePulse = UIFx::Pulse(&cardRoot->GetTransform(), 1.045f, 0.5f);
    }
}

// Shows a goal that is already under way: `ShowGoal` sets an empty bar and the full timeout, and
// the two calls after it replace them. The bar jumps instead of filling.
void MicroGoalCardWidget::ShowImmediate(const std::shared_ptr<const MicroGoalDefinition>& goal, float progress,
                                        int secondsRemaining) {
    ShowGoal(goal);
    SetProgress(progress, true);
    SetRemainingSeconds(secondsRemaining);
}

void MicroGoalCardWidget::SetRemainingSeconds(int seconds) {
    seconds = std::max(seconds, 0);
    if (timerText) {
        timerText->Format("{}s", seconds);
        const bool warning = seconds <= TimerWarningSeconds;
        timerText->color = warning ? timerWarningColor : timerColor;
        // Punches on a drop, not on each call: within the warning range, 3, 3, 2 punches for the
        // first 3 if it was higher before, and for 2, but not for the repeat.
        if (warning && seconds < _lastSeconds && IsShownInHierarchy()) {
            UIFx::Punch(&timerText->Object().GetTransform(), 0.22f, 0.2f);
        }
    }
    _lastSeconds = seconds;
}

void MicroGoalCardWidget::SetProgress(float normalized, bool instant) {
    normalized = math::Clamp01(normalized);
    if (progressFill) {
        // The kill handler writes the old tween's target, so `old` is that target and not a point
        // on the way. If a fill towards 0.5 is cut short by 0.7, the new one starts at 0.5.
        _live.fillTween.Kill();
        const float old = progressFill->FillAmount();
        if (instant || !IsShownInHierarchy()) {
            progressFill->SetFillAmount(normalized);
        } else {
            const Ref<CanvasImage> fill = progressFill;
            _live.fillTween = tweens::Fill(*fill, normalized, FillSeconds)
                                  .Eased(Ease::OutCubic)
                                  .WhileActive(*cardRoot)
                                  .WhenKilled([fill, normalized] {
                                      if (fill) {
                                          fill->SetFillAmount(normalized);
                                      }
                                  });
            const float now = Time::UnscaledNow();
            // Needs a real rise and a gap since the last punch, so frequent updates don't shake
            // the bar without pause. Rises at 0.0, 0.2 and 0.4 s punch at the first and the third.
            if (normalized > old + 1e-4f && now - _live.lastBarPunchTime >= BarPunchSpacing) {
                _live.lastBarPunchTime = now;
                Transform& bar = progressFill->Object().GetTransform();
                // The parent is punched where there is one, so the bar moves as a whole and not
                // just its fill.
                UIFx::Punch(bar.Parent() ? bar.Parent() : &bar, 0.1f, 0.25f);
            }
        }
    }
    if (_isAdGoal) {
        return;
    }
    if (normalized >= AlmostThereProgress) {
        // The pulse is started once and left running; restarting it on each update would keep
        // throwing it back to its beginning.
        if (!_live.almostTherePulse.IsActive() && IsShownInHierarchy()) {
            _live.almostTherePulse = UIFx::Pulse(&cardRoot->GetTransform(), 1.035f, 0.4f);
        }
    } else {
        StopPulse();
    }
}

void MicroGoalCardWidget::PlayCompleted() {
    if (!IsShownInHierarchy()) {
        return;
    }
    // Stopped before the fill is set to full, as the kill handler would put back the old target.
    StopPulse();
    _live.fillTween.Kill();
    if (watchButton) {
        watchButton->SetInteractable(false);
    }
    if (progressFill) {
        progressFill->SetFillAmount(1.0f);
        progressFill->color = completedColor;
    }
    if (flashOverlay) {
        _live.flash.Kill();
        flashOverlay->color = flashOverlay->color.WithAlpha(0.55f);
        const Ref<CanvasImage> flash = flashOverlay;
        _live.flash = tweens::Fade(*flash, 0.0f, 0.45f).Eased(Ease::OutQuad).WhileActive(*cardRoot).WhenKilled([flash] {
            if (flash) {
                flash->color = flash->color.WithAlpha(0.0f);
            }
        });
    }
    UIFx::Punch(&cardRoot->GetTransform(), 0.22f, 0.32f);
    if (rewardText && _live.rewardRect) {
        const Ref<CanvasRect> rect = _live.rewardRect;
        const Vec2 rest = _live.rewardRestPos;
        Transform& reward = rewardText->Object().GetTransform();
        // The reward floats up 42 units while it grows; both kill handlers put it back to rest, so
        // an interrupted celebration does not leave it displaced for the next goal.
        _live.rewardRise = tweens::AnchoredPosition(*rect, rest + Vec2(0.0f, 42.0f), 0.5f)
                               .Eased(Ease::OutCubic)
                               .WhileActive(*cardRoot)
                               .WhenKilled([rect, rest] {
                                   if (rect) {
                                       rect->SetAnchoredPosition(rest);
                                   }
                               });
        _live.rewardGrow = tweens::Scale(reward, 1.4f, 0.35f)
                               .Eased(Ease::OutBack)
                               .WhileActive(*cardRoot)
                               .WhenKilled([target = Ref<Transform>(&reward)] {
                                   if (target) {
                                       target->SetLocalScale(Vec3(1.0f));
                                   }
                               });
    }
    // The fade waits 0.75 s, longer than the 0.5 s rise and the 0.45 s flash, so both finish in
    // full view. The card is gone after about 1.05 s.
    FadeOutThenHide(0.3f, 0.75f);
}

void MicroGoalCardWidget::PlayExpired() {
    StopPulse();
    // A card that is not visible has no fade to show, so it is reset and switched off at once.
    if (!IsShownInHierarchy()) {
        HideImmediate();
        return;
    }
    FadeOutThenHide(0.25f, 0.0f);
}

// Fades the card and then switches it off. If the fade is killed, alpha returns to 1, so a card
// reused for a new goal is not left half transparent.
void MicroGoalCardWidget::FadeOutThenHide(float duration, float delay) {
    FadeGroup* const group = UIFx::EnsureCanvasGroup(cardRoot.Get());
    if (!group) {
        HideImmediate();
        return;
    }
    _live.cardFade.Kill();
    group->alpha = 1.0f;
    const Ref<FadeGroup> fade(group);
    _live.cardFade = tweens::Fade(*group, 0.0f, duration)
                         .Delayed(delay)
                         .Eased(Ease::InQuad)
                         .WhileActive(*cardRoot)
                         .WhenCompleted([this] { HideImmediate(); })
                         .WhenKilled([fade] {
                             if (fade) {
                                 fade->alpha = 1.0f;
                             }
                         });
}

void MicroGoalCardWidget::HideImmediate() {
    if (!cardRoot) {
        return;
    }
    // Reset before it is switched off, so the next goal starts from a card at rest with no tween
    // running.
    ResetCard();
    cardRoot->SetActive(false);
}

} // namespace tolvane
