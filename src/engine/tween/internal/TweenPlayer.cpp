/*
 * Steps the tweens in the Animate phase and drops those that are no longer live. Reaching the end,
 * losing an owner and a throwing callback all lead to Kill, which also completes the ending.
 */
#include "engine/tween/internal/TweenPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

void RunningTween::Advance() {
    if (clip->IsOrphaned() || (activeOwner && !activeOwner->IsActiveInHierarchy())) {
        Kill();
    } else if (const float seconds = unscaled ? Time::UnscaledDelta() : Time::Delta(); seconds > 0.0f) {
        MoveTo(clip->Position() + seconds);
    }
}

void RunningTween::Complete() {
    if (clip->IsOrphaned() || clip->loops == TweenClip::Endless) {
        // An endless clip has no last position to show, its length being infinite.
        Kill();
    } else {
        MoveTo(clip->Length());
    }
}

void RunningTween::Kill() {
    if (!IsLive()) {
        return;
    }
    try {
        clip->Kill();
    } catch (...) {
        Log::Exception("Tween");
        clip->Abandon();
    }
    if (ending) {
        ending->Complete();
    }
}

void RunningTween::MoveTo(double position) {
    try {
        clip->MoveTo(position);
        // The clip is null here when a callback let a sequence take it; Kill then finds nothing
        // live and returns.
        if (clip && !clip->IsFinished()) {
            return;
        }
    } catch (...) {
        Log::Exception("Tween");
    }
    Kill();
}

void TweenPlayer::Run(Phase phase) {
    if (phase != Phase::Animate) {
        return;
    }
    // By index, because callbacks add tweens; those begin in the next frame.
    for (std::size_t i = 0, count = tweens.size(); i < count; ++i) {
        // The reference is to the tween, not to the vector's slot, so it survives growth of the
        // vector.
        if (RunningTween& tween = *tweens[i]; tween.IsLive()) {
            tween.Advance();
        }
    }
    std::erase_if(tweens, [](const std::shared_ptr<RunningTween>& tween) { return !tween->IsLive(); });
}

} // namespace tolvane
