#pragma once

#include "foundation/singletons/SingletonComponent.h"

namespace tolvane {

class PlayerCharacterController;

/// Lets the driver leave the car and walk, and get back in. A city without one keeps the player in the car.
class OnFootModeController final : public SingletonComponent<OnFootModeController> {
public:
    bool IsOnFoot() const { return _onFoot; }
    /// Whether leaving, or getting in, is possible where the player is now.
    bool CanExitNow() const { return false; }
    bool CanEnterNow() const { return false; }
    Ref<PlayerCharacterController> Character() const { return _character; }

    void ExitVehicle() {}
    void EnterVehicle() {}
    void ToggleFirstPerson() { _firstPerson = !_firstPerson; }
    /// Pixels of drag that turn the walking camera.
    void AddCameraLook(float dx, float dy) { _look += Vec2(dx, dy); }

private:
    Ref<PlayerCharacterController> _character;
    Vec2 _look{0.0f};
    bool _onFoot = false;
    bool _firstPerson = false;
};

} // namespace tolvane
