/*
 * Turns how another player's figure moves into its walk animation. Each frame the horizontal
 * distance from the last position becomes a speed for the animator, and enabling the figure
 * forgets that position, so that the first frame only records one and a figure that reappears
 * elsewhere does not seem to run there.
 */
#include "multiplayer/sync/RemoteCharacterVisual.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "multiplayer/ui/PlayerNameplate.h"

#include <algorithm>

namespace tolvane {
namespace {

const int SpeedHash = Animator::StringToHash("Speed");
const int GroundedHash = Animator::StringToHash("Grounded");

} // namespace

void RemoteCharacterVisual::ShowNameplate(const std::string& displayName) {
    if (nameplate) {
        nameplate->Show(displayName);
    }
}

void RemoteCharacterVisual::SetAirborne(bool airborne) {
    if (animator) {
        animator->SetBool(GroundedHash, !airborne);
    }
}

void RemoteCharacterVisual::OnEnable() {
    _hasLastPosition = false;
    if (animator) {
        animator->SetBool(GroundedHash, true);
        animator->SetFloat(SpeedHash, 0.0f);
    }
}

void RemoteCharacterVisual::OnDisable() {
    if (nameplate) {
        nameplate->Hide();
    }
}

void RemoteCharacterVisual::OnFrame() {
    const float dt = Time::Delta();
    // With no time passed the last position stays, so the next frame measures the whole move.
    if (!animator || dt <= 0.0f) {
        return;
    }
    const Vec3 position = GetTransform().Position();
    if (_hasLastPosition) {
        // Height is left out, so a fall adds no walking speed; 0.05 m in 0.02 s gives 2.5 m/s.
        const Vec2 moved{position.x - _lastPosition.x, position.z - _lastPosition.z};
        const float speed = std::min(glm::length(moved) / dt, MaxShownSpeed);
        animator->SetFloat(SpeedHash, speed, SpeedDampSeconds, dt);
    }
    _lastPosition = position;
    _hasLastPosition = true;
}

} // namespace tolvane
