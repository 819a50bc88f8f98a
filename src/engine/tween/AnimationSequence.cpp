/*
 * Turns authored steps into tweens on one sequence, and reads or writes the property that each
 * step names. Play puts the authored beginnings in place, then keeps the sequence that Build
 * makes; ShowEnd completes such a sequence without keeping it. Both go through Build, which first
 * kills what played before.
 */
#include "engine/tween/AnimationSequence.h"

#include "engine/canvas/FadeGroup.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace tolvane {
namespace {

using Step = AnimationSequence::Step;

std::optional<Vec2> InX(std::optional<float> value) {
    return value ? std::optional(Vec2(*value)) : std::nullopt;
}

Vec2 Read(const Step& step) {
    switch (step.property) {
    case Step::Property::Alpha:
        // The reference cast throws std::bad_cast when the target is no FadeGroup, so property and
        // target have to match.
        return Vec2(dynamic_cast<FadeGroup&>(*step.target).alpha);
    case Step::Property::AnchoredPosition:
        return dynamic_cast<CanvasRect&>(*step.target).AnchoredPosition();
    case Step::Property::Scale:
        // Only x is read, and Write sets all three axes from it: an uneven scale becomes even.
        return Vec2(step.target->GetTransform().LocalScale().x);
    }
    return {};
}

void Write(const Step& step, Vec2 value) {
    switch (step.property) {
    case Step::Property::Alpha:
        dynamic_cast<FadeGroup&>(*step.target).alpha = value.x;
        break;
    case Step::Property::AnchoredPosition:
        dynamic_cast<CanvasRect&>(*step.target).SetAnchoredPosition(value);
        break;
    case Step::Property::Scale:
        step.target->GetTransform().SetLocalScale(Vec3(value.x));
        break;
    }
}

} // namespace

Step Step::Fade(FadeGroup& target, std::optional<float> from, float to, float duration, Ease ease) {
    return {Property::Alpha, &target, InX(from), Vec2(to), 0.0f, duration, ease};
}

Step Step::Move(CanvasRect& target, std::optional<Vec2> from, Vec2 to, float duration, Ease ease) {
    return {Property::AnchoredPosition, &target, from, to, 0.0f, duration, ease};
}

Step Step::Scale(Transform& target, std::optional<float> from, float to, float duration, Ease ease) {
    return {Property::Scale, &target, InX(from), Vec2(to), 0.0f, duration, ease};
}

Step Step::At(float seconds) const {
    Step later = *this;
    later.start = seconds;
    return later;
}

void AnimationSequence::Play(std::function<void()> finished) {
    // Latest first, so that of several steps of one property the earliest sets the beginning.
    std::vector<Step> byTime = steps;
    // Of steps with the same start, the last in the list wins. Fades from 0 at 0 s and from 1 at 2
    // s are written as 1, then 0, so 0 shows.
    std::ranges::stable_sort(byTime, std::greater(), &Step::start);
    for (const Step& step : byTime) {
        if (step.target && step.from) {
            Write(step, *step.from);
        }
    }
    _playing = Build().Unscaled(unscaled).WhenCompleted(std::move(finished));
}

void AnimationSequence::ShowEnd() {
    Build().Complete();
}

TweenSequence AnimationSequence::Build() {
    Stop();
    TweenSequence sequence;
    sequence.OwnedBy(*this);
    for (const Step& step : steps) {
        if (step.target) {
            // Both functions hold a copy of the step, so editing `steps` leaves a playing sequence
            // as it is.
            const auto first = [step] { return step.from.value_or(Read(step)); };
            const auto set = [step](Vec2 value) { Write(step, value); };
            // Insert makes the target an owner of the sequence too, so destroying one target ends
            // all the steps.
            sequence.At(step.start, Tween::To(first, set, step.to, step.duration).Eased(step.ease).On(*step.target));
        }
    }
    return sequence;
}

} // namespace tolvane
