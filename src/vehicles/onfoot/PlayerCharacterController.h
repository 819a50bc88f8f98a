#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace tolvane {

/// The character that the player walks with once out of the car. The HUD's stick and jump button drive it.
class PlayerCharacterController final : public Component {
public:
    /// Each axis in -1..1: x to the right, y forward.
    Vec2 MoveInput{0.0f};

    void RequestJump() { _jumpRequested = true; }

private:
    bool _jumpRequested = false;
};

} // namespace tolvane
