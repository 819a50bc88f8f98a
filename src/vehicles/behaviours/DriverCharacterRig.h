#pragma once

#include "engine/scene/Component.h"

namespace tolvane {

class Animator;
class IkRig;

/// The root of the seated driver's template: its animator, and the IK rig whose limbs are, in this order, the left
/// and the right arm, then the left and the right leg. It has no behaviour of its own.
class DriverCharacterRig final : public Component {
public:
    enum LimbIndex { LeftHand, RightHand, LeftFoot, RightFoot };

    Ref<Animator> animator;
    Ref<IkRig> ik;

    Ref<Animator> GetAnimator() const { return animator; }
    Ref<IkRig> Ik() const { return ik; }
};

} // namespace tolvane
