/*
 * Draws one stat row, either at once or with bars and a number that move to their targets. Both
 * ways first stop the row's running tweens, then write fills and value, and last pass the gain to
 * ApplyDelta, which also decides whether the ghost bar pulses. The tween handles are the only
 * state, kept so that a new update can end the one before it.
 */
#include "garage/menu/UpgradeStatRowWidget.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "engine/tween/Tweens.h"
#include "gameplay/hud/UIFx.h"

#include <algorithm>

namespace tolvane {
namespace {

constexpr float PunchSeconds = 0.28f;
constexpr float GhostLowAlpha = 0.55f;
constexpr float GhostHalfSeconds = 0.7f;

} // namespace

void UpgradeStatRowWidget::SetLabel(std::string_view label) {
    if (labelText) {
        labelText->SetText(label);
    }
}

void UpgradeStatRowWidget::SetValues(float current01, float next01, std::string_view value, std::string_view delta) {
    // Has to come before the value is written: killing a running count writes that count's final
    // text, which would otherwise replace the new value.
    KillTweens();
    if (currentFill) {
        currentFill->SetFillAmount(std::clamp(current01, 0.0f, 1.0f));
    }
    if (nextFill) {
        nextFill->SetFillAmount(std::clamp(next01, 0.0f, 1.0f));
    }
    if (valueText) {
        valueText->SetText(value);
    }
    ApplyDelta(delta);
}

void UpgradeStatRowWidget::AnimateValues(float current01, float next01, float fromDisplay, float toDisplay,
                                         std::function<std::string(float)> formatValue, std::string_view delta,
                                         float duration) {
    KillTweens();
    if (currentFill) {
        _currentFillTween = tweens::Fill(*currentFill, std::clamp(current01, 0.0f, 1.0f), duration)
                                .Eased(Ease::OutCubic)
                                .WhileActive(currentFill->Object());
    }
    if (nextFill) {
        _nextFillTween = tweens::Fill(*nextFill, std::clamp(next01, 0.0f, 1.0f), duration)
                             .Eased(Ease::OutCubic)
                             .WhileActive(nextFill->Object());
    }
    if (valueText && formatValue) {
        // Shows the starting number right away, without waiting for the tween's first step.
        valueText->SetText(formatValue(fromDisplay));
        Ref<Label> text = valueText;
        _countTween = Tween::Between<float>(fromDisplay, toDisplay, duration,
                                            [text, formatValue](float shown) {
                                                // The lambdas hold the label and not the row, and
                                                // check it on each call, since the label may be gone
                                                // before the tween ends.
                                                if (text) {
                                                    text->SetText(formatValue(shown));
                                                }
                                            })
                          .Eased(Ease::OutCubic)
                          .WhileActive(valueText->Object())
                          .WhenKilled([text, formatValue, toDisplay] {
                              // A count cut short still ends on its exact target: from 300 to 350,
                              // stopped at 320, the label reads 350.
                              if (text) {
                                  text->SetText(formatValue(toDisplay));
                              }
                          });
        UIFx::Punch(&valueText->Object().GetTransform(), 0.12f, PunchSeconds);
    }
    ApplyDelta(delta);
    if (deltaText && !delta.empty()) {
        UIFx::Punch(&deltaText->Object().GetTransform(), 0.25f, PunchSeconds);
    }
}

void UpgradeStatRowWidget::ApplyDelta(std::string_view delta) {
    if (deltaText) {
        deltaText->SetText(delta);
        deltaText->Object().SetActive(!delta.empty());
    }
    _ghostPulse.Kill();
    _ghostPulse = {};
    if (!nextFill) {
        return;
    }
    // A killed pulse can leave the bar anywhere between 0.55 and full alpha. Resetting it gives a
    // steady bar when there is no gain and a full starting point for a new pulse.
    nextFill->color.a = 1.0f;
    if (!delta.empty()) {
        _ghostPulse = tweens::Fade(*nextFill, GhostLowAlpha, GhostHalfSeconds)
                          .Eased(Ease::InOutSine)
                          .Forever(TweenLoop::BackAndForth)
                          .WhileActive(nextFill->Object());
    }
}

// Leaves the ghost pulse alone; ApplyDelta, which both callers run afterwards, ends and restarts
// that one.
void UpgradeStatRowWidget::KillTweens() {
    _currentFillTween.Kill();
    _nextFillTween.Kill();
    _countTween.Kill(); // its kill writes the final text
    _currentFillTween = {};
    _nextFillTween = {};
    _countTween = {};
}

} // namespace tolvane
