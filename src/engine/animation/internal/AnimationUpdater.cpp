#include "engine/animation/internal/AnimationUpdater.h"

#include "engine/animation/Animator.h"
#include "engine/animation/IkRig.h"
#include "engine/core/Time.h"

namespace tolvane::internal {

void AnimationUpdater::Run(Phase phase) {
    if (phase != Phase::Animate) {
        return;
    }
    // A copy, since posing may switch a component on or off.
    for (Animator* animator : std::vector(_animators)) {
        animator->Evaluate(animator->unscaledTime ? Time::UnscaledDelta() : Time::Delta());
    }
    for (IkRig* rig : std::vector(_rigs)) {
        rig->Solve();
    }
}

} // namespace tolvane::internal
