#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <string>

namespace tolvane {

class Animator;
class PlayerNameplateBehaviour;

/// What others see of a player on foot: on the root of the remote character template, whose avatar moves it. It
/// animates the walk from how fast the figure moves, shows the player's name over it, and lands or leaves the ground
/// as the player's own character does.
class RemoteCharacterVisual final : public Component {
public:
    static constexpr float MaxShownSpeed = 6.0f; // m/s: a sprint beyond it shows as a run
    static constexpr float SpeedDampSeconds = 0.12f;

    Ref<Animator> animator;
    Ref<PlayerNameplateBehaviour> nameplate;

    void ShowNameplate(const std::string& displayName);
    void SetAirborne(bool airborne);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    Vec3 _lastPosition{0.0f};
    bool _hasLastPosition = false;
};

} // namespace tolvane
