/*
 * At the start the turn of each caliper relative to its wheel collider is captured, and late in
 * each frame the caliper's world rotation is rebuilt from the collider, the wheel's tilt and that
 * offset.
 */
#include "vehicles/behaviours/BrakeDiscBehaviour.h"

#include "engine/physics/CastWheel.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

void BrakeDiscBehaviour::OnStart() {
    for (WheelEntry& entry : wheels) {
        if (entry.wheelCollider && entry.nonRotating) {
            // Inverse(wheel) * caliper is the offset which, multiplied onto the wheel's rotation
            // again, gives the caliper's authored rotation when there is no tilt.
            entry.baseOffset =
                math::Inverse(entry.wheelCollider->GetTransform().Rotation()) * entry.nonRotating->Rotation();
            entry.baseOffsetCaptured = true;
        }
    }
}

void BrakeDiscBehaviour::OnLateFrame() {
    for (const WheelEntry& entry : wheels) {
        if (!entry.baseOffsetCaptured || !entry.wheelCollider || !entry.nonRotating) {
            continue;
        }
        const Vexo_WheelCollider& wheel = *entry.wheelCollider;
        const CastWheel* engineWheel = wheel.Object().GetComponent<CastWheel>();
        if (!engineWheel) {
            continue;
        }
        // Caster and camber are mirrored for wheels at negative x, while steering keeps its sign;
        // x = 0 counts as the positive side.
        const float side = wheel.GetTransform().LocalPosition().x < 0.0f ? -1.0f : 1.0f;
        const Quat tilt = math::Euler(side * wheel.caster, engineWheel->steerAngle, side * wheel.camber);
        // The order matters: the tilt acts in the collider's frame, on a caliper already turned by
        // its authored offset.
        entry.nonRotating->SetRotation(wheel.GetTransform().Rotation() * tilt * entry.baseOffset);
    }
}

} // namespace tolvane
