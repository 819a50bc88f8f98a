/*
 * Gives each animator its scaled or unscaled time step, then solves the rigs.
 */
#include "engine/animation/internal/AnimationUpdater.h"

#include "engine/animation/Animator.h"
#include "engine/animation/IkRig.h"
#include "engine/core/Time.h"

namespace tolvane::internal {

void AnimationUpdater::Run(Phase phase) {
    if (phase != Phase::Animate) {
        return;
    }
    _walkedAnimators.assign(_animators.begin(), _animators.end());
    for (Animator* animator : _walkedAnimators) {
        animator->Evaluate(animator->unscaledTime ? Time::UnscaledDelta() : Time::Delta());
    }
    // Copied only after the animators have run, so a rig that one of them switched on is still
    // solved in this frame.
    _walkedRigs.assign(_rigs.begin(), _rigs.end());
    for (IkRig* rig : _walkedRigs) {
        rig->Solve();
    }
}

} // namespace tolvane::internal
