/*
 * Queues components for the simulation to take over, once per pending request, and climbs the
 * parents to find a component's body and its pose in that body's frame.
 */
#include "engine/physics/PhysicsComponent.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

void PhysicsComponent::RequestSync() {
    if (IsActiveAndEnabled() && !std::exchange(_syncRequested, true)) {
        System::Get<PhysicsSystem>().Enqueue(*this);
    }
}

RigidBody* PhysicsComponent::FindBody() const {
    for (const SceneObject* object = &Object(); object; object = object->Parent()) {
        if (auto* body = object->GetComponent<RigidBody>(); body && body->IsActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

Pose PhysicsComponent::PoseIn(const RigidBody* body) const {
    // Chained from the local poses, which keeps it exact far from the world's origin.
    const Transform* frame = body ? &body->GetTransform() : nullptr;
    Pose pose;
    for (const Transform* transform = &GetTransform(); transform && transform != frame;
         transform = transform->Parent()) {
        // The child's offset is scaled before it is turned and moved, so (1, 0, 0) under a local
        // scale of 2 lands 2 m away.
        pose = transform->LocalPose() * Pose{pose.position * transform->LocalScale(), pose.rotation};
    }
    // The loop stops short of the frame, so its scale is still to be applied here.
    return frame ? Pose{pose.position * frame->Scale(), pose.rotation} : pose;
}

} // namespace tolvane
