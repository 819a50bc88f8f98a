/*
 * Starts tweens on a panel or a transform after killing those already running there. The start
 * state is set at once, and a kill callback on each tween puts the rest state back, so an
 * animation cut short leaves nothing half scaled, faded or shifted.
 */
#include "gameplay/hud/UIFx.h"

#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace tolvane::UIFx {
namespace {

constexpr float PunchElasticity = 0.6f;

/// Scale 1 is every target's rest.
void KillScaleAndRest(Transform& target) {
    Tween::KillAllOn(target);
    target.SetLocalScale(Vec3(1.0f));
}

// The callback covers tweens that end early, such as when the object is switched off in the middle
// of a swell.
Tween Rested(const Tween& tween, Transform& target) {
    return tween.WhileActive(target.Object()).WhenKilled([&target] { target.SetLocalScale(Vec3(1.0f)); });
}

} // namespace

void FadeSlideIn(SceneObject* panel, Vec2 offset, float duration, float delay) {
    if (!panel) {
        return;
    }
    FadeGroup* const group = EnsureCanvasGroup(panel);
    const Ref<CanvasRect> rect = panel->GetComponent<CanvasRect>();
    panel->SetActive(true);
    if (!group || !rect) {
        return;
    }
    // The kill callbacks of a running slide put the panel back first, so the rest read below is the true one.
    Tween::KillAllOn(*rect);
    Tween::KillAllOn(*group);

    const Vec2 rest = rect->AnchoredPosition();
    // Offset and alpha are applied now rather than by the tweens, so the panel doesn't show at its
    // rest place during the delay.
    rect->SetAnchoredPosition(rest + offset);
    group->alpha = 0.0f;

    tweens::Fade(*group, 1.0f, duration).Delayed(delay).Eased(Ease::OutQuad).WhileActive(*panel).WhenKilled([group] {
        group->alpha = 1.0f;
    });
    // The callback needs a reference to the rect itself, as the local Ref is gone once this
    // function returns.
    CanvasRect& moved = *rect;
    tweens::AnchoredPosition(moved, rest, duration)
        .Delayed(delay)
        .Eased(Ease::OutCubic)
        .WhileActive(*panel)
        .WhenKilled([&moved, rest] { moved.SetAnchoredPosition(rest); });
}

void PopIn(Transform* target, float delay, float duration, float fromScale) {
    if (!target) {
        return;
    }
    Tween::KillAllOn(*target);
    // Replaces whatever scale the kill left, and holds through the delay.
    target->SetLocalScale(Vec3(fromScale));
    Rested(tweens::Scale(*target, 1.0f, duration).Delayed(delay).Eased(Ease::OutBack), *target);
}

void Punch(Transform* target, float strength, float duration) {
    if (!target) {
        return;
    }
    // Back to 1 before the punch starts, so quick repeats don't build on a scale that is already
    // swollen.
    KillScaleAndRest(*target);
    Rested(tweens::PunchScale(*target, strength, duration, 1, PunchElasticity), *target);
}

Tween Pulse(Transform* target, float peakScale, float halfDuration) {
    if (!target) {
        return {};
    }
    KillScaleAndRest(*target);
    // Has no end of its own, so it runs until it is killed or the target is switched off.
    return Rested(
        tweens::Scale(*target, peakScale, halfDuration).Eased(Ease::InOutSine).Forever(TweenLoop::BackAndForth),
        *target);
}

FadeGroup* EnsureCanvasGroup(SceneObject* object) {
    return object ? &object->GetOrAddComponent<FadeGroup>() : nullptr;
}

} // namespace tolvane::UIFx
