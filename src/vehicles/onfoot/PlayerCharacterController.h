#pragma once

#include "engine/core/Transient.h"
#include "engine/input/InputAction.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace tolvane {

class Animator;
class CharacterCapsule;
class MeshRenderer;
struct FallRecoveryConfig;

/// The person that the player walks with once out of the car. The HUD writes its stick into `MoveInput` and presses
/// `RequestJump`; WASD or the arrows and Space work too. It walks on its capsule relative to `CameraReference`, turns
/// towards where it goes, jumps, falls under its own gravity, and, fallen out of the world, is put back where it last
/// stood firmly. The on-foot mode creates it at the first exit and switches it off while the player drives.
class PlayerCharacterController final : public Component {
public:
    Ref<CharacterCapsule> characterController;
    /// Reads the float "Speed" (m/s) and the bool "Grounded".
    Ref<Animator> animator;
    Ref<Transform> cameraTarget;      // what the orbit camera follows and looks at
    Ref<Transform> firstPersonAnchor; // what the first-person camera follows; bobs while walking
    std::vector<Ref<MeshRenderer>> headRenderers;

    float maxSpeed = 4.5f;           // m/s at full input
    float turnSpeedDegrees = 540.0f; // degrees/s
    float jumpSpeed = 6.5f;          // m/s upwards
    float gravity = -20.0f;          // m/s^2
    float animatorDampTime = 0.12f;  // s of the "Speed" parameter
    float bobAmplitude = 0.045f;     // m
    float bobFrequency = 1.4f;       // cycles a metre walked

    /// The last position is remembered only this far above the fall threshold, so that an edge just above it is left.
    static constexpr float SafeGroundYMargin = 2.0f; // m

    /// Each axis in -1..1: x to the right, y forward. The keyboard adds to it.
    Vec2 MoveInput{0.0f};
    /// The camera whose facing is forward; the world's +z without one.
    Ref<Transform> CameraReference() const { return _cameraReference; }
    void SetCameraReference(Ref<Transform> camera) { _cameraReference = std::move(camera); }

    Ref<CharacterCapsule> Capsule() const { return characterController; }
    Ref<Transform> CameraTarget() const { return cameraTarget; }
    Ref<Transform> FirstPersonAnchor() const { return firstPersonAnchor; }
    const FallRecoveryConfig& FallConfig();
    bool IsFirstPerson() const { return _firstPerson; }

    /// The next frame jumps, if it finds the character on the ground.
    void RequestJump() { _jumpRequested = true; }
    /// In first person the body follows the camera's yaw, and the head throws only its shadow.
    void SetFirstPerson(bool firstPerson);

private:
    struct Keyboard {
        std::unique_ptr<InputAction> move;
        std::unique_ptr<InputAction> jump;
    };
    struct Bob {
        Vec3 rest{0.0f};
        bool restCaptured = false;
        float phase = 0.0f; // radians
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    Vec2 ReadInput() const;
    Vec3 MoveDirection(const Vec2& input) const;
    /// Grounded on an edge, a capsule can stand with its middle over the drop, and put back there it would fall
    /// again, so only a place with ground under the middle is remembered.
    bool StandsFirmly() const;
    void Turn(const Vec3& direction, float deltaTime);
    void UpdateHeadBob(float speed, bool grounded, float deltaTime);
    void Respawn();

    Ref<Transform> _cameraReference;
    bool _firstPerson = false;
    bool _jumpRequested = false;
    float _verticalVelocity = 0.0f;
    Vec3 _lastGroundedPosition{0.0f};
    std::shared_ptr<const FallRecoveryConfig> _fallConfig;
    Bob _bob;
    Transient<Keyboard> _keyboard;
};

} // namespace tolvane
