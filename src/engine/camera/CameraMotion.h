#pragma once

#include "engine/math/Pose.h"
#include "engine/scene/Component.h"

namespace tolvane {

class VirtualCamera;

/// Places the VirtualCamera of the same object.
class CameraMotion : public Component {
public:
    /// The camera's next pose, before it turns to its look-at target.
    virtual Pose Place(const VirtualCamera& camera, const Pose& current, float deltaTime) = 0;
    /// Added to the look-at target's position.
    virtual Vec3 AimOffset() const { return {}; }
    virtual void FollowJump(const Vec3& /*offset*/) {}
};

} // namespace tolvane
