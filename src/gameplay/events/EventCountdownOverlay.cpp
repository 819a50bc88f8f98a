/*
 * Shows a countdown number by number and then "GO!", calling back at each so that other parts can
 * keep in step. PlayAsync wraps Play to track whether it is running; Play sets the text and style,
 * then awaits a scale animation and a pause for each number.
 */
#include "gameplay/events/EventCountdownOverlay.h"

#include "engine/async/Wait.h"
#include "engine/canvas/Label.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

Task<> EventCountdownOverlay::PlayAsync(int fromSeconds, CancellationToken token,
                                        std::function<void(int, float)> onStep, std::function<void()> onGo) {
    _playing = true;
    // Clears the flag however Play ends, also when it leaves by an exception.
    const ScopeExit stopped([this] { _playing = false; });
    co_await Play(fromSeconds, token, std::move(onStep), std::move(onGo));
}

Task<> EventCountdownOverlay::Play(int fromSeconds, CancellationToken token, std::function<void(int, float)> onStep,
                                   std::function<void()> onGo) {
    Show(true);
    for (int number = fromSeconds; number > 0; --number) {
        SetNumber(number);
        if (onStep) {
            onStep(number, stepSeconds);
        }
        co_await PunchAsync(numberPunchScale, token);
        // The punch is part of the step: with a step of 1 s and a punch of 0.25 s, 0.75 s remain.
        // A punch longer than the step leaves no pause.
        co_await DelayUnscaled(std::max(0.0f, stepSeconds - punchDuration), token);
    }
    SetGo();
    // Called as "GO!" appears, before its punch and flash have played.
    if (onGo) {
        onGo();
    }
    co_await PunchAsync(goPunchScale, token);
    co_await DelayUnscaled(goFlashSeconds, token);
    Hide(true);
}

void EventCountdownOverlay::SetNumber(int number) {
    if (countdownText) {
        countdownText->Format("{}", number);
        // 3 and above use High; 2 and 1 use Mid.
        ApplyStyle(number > 2 ? High : Mid);
    }
}

void EventCountdownOverlay::SetGo() {
    if (countdownText) {
        countdownText->SetText("GO!");
        ApplyStyle(Go);
    }
}

void EventCountdownOverlay::ApplyStyle(const Style& style) {
    if (!countdownText) {
        return;
    }
    const Color mid = (style.faceStart + style.faceEnd) * 0.5f;
    countdownText->color = Color::White;
    // The blend runs diagonally from top right to bottom left, with the average at the other two
    // corners.
    countdownText->look.gradient =
        CornerGradient{.topLeft = mid, .topRight = style.faceStart, .bottomLeft = style.faceEnd, .bottomRight = mid};
    countdownText->look.outlineColor = style.outline;
}

float EventCountdownOverlay::EaseOutBack(float t) {
    constexpr float Overshoot = 1.70158f;
    const float u = t - 1.0f;
    // Gives 0 at t = 0 and 1 at t = 1, but about 1.09 at t = 0.5. From a start scale of 1.5 the
    // text thus shrinks to about 0.96 before settling at 1.
    return 1.0f + (Overshoot + 1.0f) * u * u * u + Overshoot * u * u;
}

Task<> EventCountdownOverlay::PunchAsync(float startScale, CancellationToken token) {
    if (!countdownText) {
        co_return;
    }
    Transform& text = countdownText->GetTransform();
    text.SetLocalScale({startScale, startScale, 1.0f});
    for (float elapsed = 0.0f; elapsed < punchDuration;) {
        co_await NextFrame(token);
        elapsed += Time::UnscaledDelta();
        const float t = std::min(elapsed / punchDuration, 1.0f);
        const float scale = t >= 1.0f ? 1.0f : startScale + (1.0f - startScale) * EaseOutBack(t);
        text.SetLocalScale({scale, scale, 1.0f});
    }
    // Also covers a punch duration of 0, where the loop never runs.
    text.SetLocalScale(Vec3(1.0f));
}

} // namespace tolvane
