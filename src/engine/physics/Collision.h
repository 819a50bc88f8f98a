#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <span>

namespace tolvane {

class Collider;
class RigidBody;

struct ContactPoint {
    Vec3 point;
    Vec3 normal; // out of the other collider, towards the one that is told
};

/// A touch as one of its two parties sees it. A party is a rigid body with all its colliders, or a collider that has
/// no body. It lasts for the call of the hook; an exit carries only `collider` and `body`.
struct Collision {
    Ref<Collider> collider;                 // the other party's; on an exit it may have been destroyed
    Ref<RigidBody> body;                    // the other party's, if it has one
    Vec3 relativeVelocity;                  // the other party's less this one's, before the blow
    Vec3 impulse;                           // N s that this party received in the step
    std::span<const ContactPoint> contacts; // at most 16
};

} // namespace tolvane
