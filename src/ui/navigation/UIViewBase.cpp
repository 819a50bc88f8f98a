/*
 * Carries a view through showing and hiding. Each ShowAsync or HideAsync takes a number from
 * BeginTransition, runs its opening hooks, switches the content at once or waits in Animate, then
 * sets the final state and runs the closing hook. Hooks and waits can let another transition begin
 * or the view be destroyed, so IsCurrent compares the number after them and an outdated call stops
 * there. The manager hears of a show before it becomes visible and of a hide after it is complete.
 */
#include "ui/navigation/UIViewBase.h"

#include "engine/async/Wait.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/AnimationSequence.h"
#include "foundation/helpers/OtherExtensions.h"
#include "ui/navigation/GameUIManager.h"

namespace tolvane {
namespace {

/// Without a hook's name, the exception's text is logged alone.
template <class Call>
void Guarded(std::string_view hook, const Call& call) {
    // Only exceptions derived from std::exception are caught here.
    try {
        call();
    } catch (const std::exception& error) {
        if (hook.empty()) {
            OtherExtensions::LogException(error);
        } else {
            Log::Error("Error happened when call {}: \n{}", hook, OtherExtensions::ParseException(error));
        }
    }
}

} // namespace

Task<> UIViewBase::ShowAsync(bool immediate, UIData uiData, bool canCallOnShowed) {
    const unsigned transition = BeginTransition();
    // Stored before the hooks run, so they can already read LastShownData. The visibility state,
    // in contrast, is still the old one during these hooks.
    SetLastShownData(uiData);
    if (canCallOnShowed) {
        AnnounceShow(transition, immediate, uiData);
        // A hook may itself have shown or hidden this view; going on would undo that newer
        // transition.
        if (!IsCurrent(transition)) {
            co_return;
        }
    }

    if (immediate || !hasTransitionAnimations) {
        if (showAnimation) {
            showAnimation->ShowEnd();
        }
        SetVisible(true);
    } else {
        canvasGroup->alpha = 0.0f;
        // Keeps the view from taking the pointer until its animation has ended.
        canvasGroup->catchesPointer = false;
        content->Object().SetActive(true);
        SetVisibilityState(UIVisibilityState::Showing);
        const Outcome outcome = co_await Animate(transition, showAnimation, &playShowAnimation);
        if (outcome == Outcome::TimedOut) {
            Log::Error("Show animation timed out: {}", Name());
            // Finishes the show without the animation. The inner call is a new transition that
            // runs OnShowed itself, so this one returns below and the hook does not run twice.
            co_await ShowAsync(true, uiData, false);
        }
        if (outcome != Outcome::Played) {
            co_return;
        }
        canvasGroup->catchesPointer = true;
    }
    SetVisibilityState(UIVisibilityState::Showed);
    Guarded("OnShowed", [&] { OnShowed(immediate, uiData); });
}

Task<> UIViewBase::HideAsync(bool immediate, bool canCallOnHide) {
    const unsigned transition = BeginTransition();
    if (canCallOnHide) {
        Guarded("OnBeforeHiding", [&] { OnBeforeHiding(immediate); });
        // OnBeforeHiding may have started a new show, whose hovered state must not be taken back.
        if (IsCurrent(transition)) {
            InvokeOnUnHovered();
        }
        if (!IsCurrent(transition)) {
            co_return;
        }
    }

    if (immediate || !hasTransitionAnimations) {
        SetVisible(false);
    } else {
        canvasGroup->catchesPointer = false;
        SetVisibilityState(UIVisibilityState::Hiding);
        const Outcome outcome = co_await Animate(transition, hideAnimation, &playHideAnimation);
        if (outcome == Outcome::TimedOut) {
            Log::Error("Hide animation timed out: {}", Name());
            // The inner call also does the work of FinishHide, including the report to the
            // manager, so this one must not go on to it.
            co_await HideAsync(true, false);
        }
        if (outcome != Outcome::Played) {
            co_return;
        }
    }
    FinishHide(transition, immediate);
}

void UIViewBase::InvokeOnHovered() {
    // The flag changes before the hook runs, so a nested call from within the hook does not run it
    // again.
    if (!std::exchange(_live.hovered, true)) {
        Guarded("OnHovered", [&] { OnHovered(); });
    }
}

void UIViewBase::InvokeOnUnHovered() {
    if (std::exchange(_live.hovered, false)) {
        Guarded("OnUnHovered", [&] { OnUnHovered(); });
    }
}

bool UIViewBase::IsInTransition() const {
    return VisibilityState() == UIVisibilityState::Showing || VisibilityState() == UIVisibilityState::Hiding;
}

Ref<GameUIManager> UIViewBase::GameUIManagerInstance() {
    return GameUIManager::Instance();
}

// Matches the initial Hidden state without running a hide, so no hook is called and the manager
// gets no report.
void UIViewBase::OnCreate() {
    canvasGroup->alpha = 0.0f;
    content->Object().SetActive(false);
}

Ref<GameUIManager> UIViewBase::RequireManager() const {
    Ref<GameUIManager> manager = GameUIManagerInstance();
    if (!manager) {
        Log::Warning("[UIViewBase] '{}' cannot be shown or hidden: the scene has no GameUIManager.", Name());
    }
    return manager;
}

unsigned UIViewBase::BeginTransition() {
    for (const Ref<AnimationSequence>& sequence : {showAnimation, hideAnimation}) {
        if (sequence) {
            sequence->Stop();
        }
    }
    // The new number makes any earlier ShowAsync, HideAsync or Animate outdated at its next
    // IsCurrent test.
    return ++_live.transition;
}

bool UIViewBase::IsCurrent(unsigned transition) const {
    // Tested first, so that the state of a destroyed view is not read after a wait.
    return !IsDestroyed() && transition == _live.transition;
}

void UIViewBase::AnnounceShow(unsigned transition, bool immediate, const UIData& uiData) {
    InvokeOnHovered();
    if (IsCurrent(transition)) {
        Guarded("OnBeforeShowing", [&] { OnBeforeShowing(immediate, uiData); });
    }
    // Comes last, and is skipped if a hook has overtaken the show, so the manager is not told of a
    // show that will not happen.
    if (const Ref<GameUIManager> manager = GameUIManagerInstance(); manager && IsCurrent(transition)) {
        Guarded("OnBeforeShowing", [&] { manager->OnBeforeShowingAnyUIView(this); });
    }
}

void UIViewBase::FinishHide(unsigned transition, bool immediate) {
    SetVisibilityState(UIVisibilityState::Hidden);
    Guarded({}, [&] { OnHidden(immediate); });
    // If OnHidden shows the view again, the manager must not be told that it is hidden.
    if (const Ref<GameUIManager> manager = GameUIManagerInstance(); manager && IsCurrent(transition)) {
        Guarded({}, [&] { manager->OnHiddenAnyUIView(this); });
    }
}

void UIViewBase::SetVisible(bool visible) {
    canvasGroup->alpha = visible ? 1.0f : 0.0f;
    canvasGroup->catchesPointer = visible;
    content->Object().SetActive(visible);
}

Task<UIViewBase::Outcome> UIViewBase::Animate(unsigned transition, Ref<AnimationSequence> sequence, Event<>* play) {
    // Cleared before anything plays: an animation that ends at once sets the flag during the calls
    // below, and clearing it later would lose that and run into the timeout.
    _live.showOrHideAnimationPlayed = false;
    if (sequence) {
        sequence->Play([this] { OnAnimationDone(); });
    }
    (*play)();

    // Unscaled time keeps a changed time scale from stretching the limit. At 0.5 s a frame, the
    // twelfth frame without an end brings the sum to 6.0 and the loop gives up. At least one frame
    // passes even if the animation has already ended.
    for (float waited = 0.0f; waited < AnimationTimeoutDuration; waited += Time::UnscaledDelta()) {
        co_await NextFrame();
        if (!IsCurrent(transition)) {
            co_return Outcome::Overtaken;
        }
        if (_live.showOrHideAnimationPlayed) {
            co_return Outcome::Played;
        }
    }
    co_return Outcome::TimedOut;
}

} // namespace tolvane
