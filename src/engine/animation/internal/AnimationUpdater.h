#pragma once

#include "engine/scene/System.h"

#include <vector>

namespace tolvane {

class Animator;
class IkRig;

namespace internal {

/// Poses the skeletons each frame: every animator first, then every IK rig, each in the order of enabling.
class AnimationUpdater final : public System {
public:
    static AnimationUpdater& Get() { return System::Get<AnimationUpdater>(); }

    void Add(Animator& animator) { _animators.push_back(&animator); }
    void Remove(Animator& animator) { std::erase(_animators, &animator); }
    void Add(IkRig& rig) { _rigs.push_back(&rig); }
    void Remove(IkRig& rig) { std::erase(_rigs, &rig); }

private:
    void Run(Phase phase) override;

    std::vector<Animator*> _animators;
    std::vector<IkRig*> _rigs;
    // What a frame walks: copies, since posing may switch a component on or off, kept so that a frame allocates
    // nothing.
    std::vector<Animator*> _walkedAnimators;
    std::vector<IkRig*> _walkedRigs;
};

} // namespace internal
} // namespace tolvane
