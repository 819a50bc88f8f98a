/*
 * Moves the walking character each frame from the summed stick and keyboard input, and keeps the
 * state that makes jumping, falling and respawning work. OnFrame reads the ground contact first,
 * settles the vertical speed from it, moves the capsule once, and then checks for a fall out of
 * the world before turning the body and feeding the animator and head bob. The last firm position
 * is recorded along the way and is what Respawn returns to. OnEnable resets the motion, because
 * the same character is switched off and on again between walks.
 */
#include "vehicles/onfoot/PlayerCharacterController.h"

#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputAction.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "vehicles/behaviours/FallRecoveryConfig.h"

namespace tolvane {
namespace {

constexpr float Pi = 3.14159265f;
const int SpeedParam = Animator::StringToHash("Speed");
const int GroundedParam = Animator::StringToHash("Grounded");

// Together these search from 1.5 m above the remembered position to 4.5 m below it.
constexpr float RespawnProbeUp = 1.5f;    // m
constexpr float RespawnProbeRange = 6.0f; // m
constexpr int IgnoredLayer = 2;

// Drops the height and scales the rest to length 1: (3, 5, 4) becomes (0.6, 0, 0.8). A vertical or
// zero vector gives zero and avoids a division by nothing.
Vec3 FlatDirection(const Vec3& v) {
    const Vec3 flat(v.x, 0.0f, v.z);
    return glm::length(flat) > 1e-5f ? flat / glm::length(flat) : Vec3(0.0f);
}

} // namespace

// Resolved on first use and then held by this character, so the returned reference stays valid as
// long as the character does.
const FallRecoveryConfig& PlayerCharacterController::FallConfig() {
    if (!_fallConfig) {
        _fallConfig = FallRecoveryConfig::ResolveOrDefault();
    }
    return *_fallConfig;
}

void PlayerCharacterController::SetFirstPerson(bool firstPerson) {
    _firstPerson = firstPerson;
    for (const Ref<MeshRenderer>& head : headRenderers) {
        if (head) {
            head->shadows = firstPerson ? Shadows::Only : Shadows::On;
        }
    }
}

void PlayerCharacterController::OnEnable() {
    _verticalVelocity = 0.0f;
    _jumpRequested = false;
    _lastGroundedPosition = GetTransform().Position();
    // Taken only once: when the character is switched on again the anchor may still be partway
    // through a bob, and recording that would shift the rest position a little each time.
    if (firstPersonAnchor && !_bob.restCaptured) {
        _bob.rest = firstPersonAnchor->LocalPosition();
        _bob.restCaptured = true;
    }
    if (!_keyboard.move) {
        _keyboard.move = std::make_unique<InputAction>(
            "OnFootMove", InputAction::Kind::Value,
            std::vector{InputBinding::Keys("W", "S", "A", "D"), InputBinding::Keys("Up", "Down", "Left", "Right")});
        _keyboard.jump = std::make_unique<InputAction>("OnFootJump", InputAction::Kind::Button,
                                                       std::vector{InputBinding::Key("Space")});
        _keyboard.jump->Performed.Add(this, [this] {
            if (Time::Scale() > 0.0f) {
                _jumpRequested = true;
            }
        });
    }
    _keyboard.move->Enable();
    _keyboard.jump->Enable();
}

void PlayerCharacterController::OnDisable() {
    if (_keyboard.move) {
        _keyboard.move->Disable();
        _keyboard.jump->Disable();
    }
}

Vec2 PlayerCharacterController::ReadInput() const {
    Vec2 input = MoveInput;
    if (_keyboard.move) {
        input += _keyboard.move->Vector();
    }
    // Only input longer than 1 is shortened. A stick at 0.5 keeps its half speed, while a stick at
    // 0.6 plus a key in the same direction makes 1.6 and is cut to 1.
    return glm::length(input) > 1.0f ? glm::normalize(input) : input;
}

// Returns a direction only; how far the stick is pushed enters through the speed in OnFrame. The
// camera's axes are flattened so that looking up or down does not slow the walk.
Vec3 PlayerCharacterController::MoveDirection(const Vec2& input) const {
    if (glm::dot(input, input) <= 1e-4f) {
        return Vec3(0.0f);
    }
    Vec3 forward = math::Forward;
    Vec3 right = math::Right;
    if (_cameraReference) {
        forward = FlatDirection(_cameraReference->Forward());
        right = FlatDirection(_cameraReference->Right());
    }
    const Vec3 direction = input.y * forward + input.x * right;
    return glm::length(direction) > 1e-5f ? direction / glm::length(direction) : Vec3(0.0f);
}

void PlayerCharacterController::OnFrame() {
    if (!characterController) {
        return;
    }
    const float deltaTime = Time::Delta();
    const Vec2 input = ReadInput();
    const float speed = maxSpeed * glm::length(input);
    const Vec3 direction = MoveDirection(input);
    Transform& transform = GetTransform();

    const bool grounded = characterController->IsGrounded();
    if (grounded) {
        // With a threshold of -20, a position counts only above -18. The height is tested first,
        // which spares the ray when it fails.
        if (transform.Position().y > FallConfig().FallThresholdY() + SafeGroundYMargin && StandsFirmly()) {
            _lastGroundedPosition = transform.Position();
        }
        if (_verticalVelocity < 0.0f) {
            _verticalVelocity = -2.0f; // keeps the capsule pressed to the ground, down slopes too
        }
        if (_jumpRequested) {
            // Comes after the downward press so that the jump replaces it. At 6.5 m/s against a
            // gravity of -20 the character rises about 1.06 m.
            _verticalVelocity = jumpSpeed;
        }
    } else {
        _verticalVelocity += gravity * deltaTime;
    }
    // Cleared in the air as well, so a press in mid-jump is dropped and does not fire on landing.
    _jumpRequested = false;

    characterController->Move((direction * speed + math::Up * _verticalVelocity) * deltaTime);
    if (transform.Position().y < FallConfig().FallThresholdY()) {
        Respawn();
    }

    Turn(direction, deltaTime);
    if (animator) {
        animator->SetFloat(SpeedParam, speed, animatorDampTime, deltaTime);
        animator->SetBool(GroundedParam, grounded);
    }
    UpdateHeadBob(speed, grounded, deltaTime);
}

bool PlayerCharacterController::StandsFirmly() const {
    const CharacterCapsule& capsule = *characterController;
    // The ray starts one radius above the feet and is one radius plus the step height long, so it
    // accepts ground up to one step below them. It starts inside the character, which is why its
    // own body is ignored.
    const Vec3 middle = GetTransform().Position() + math::Up * capsule.radius;
    const QueryFilter filter{.layers = Layers::All & ~Layers::Bit(IgnoredLayer),
                             .triggers = false,
                             .ignoredBody = Object().GetComponent<RigidBody>()};
    return Physics::CastRay({middle, math::Down}, capsule.radius + capsule.stepHeight, filter).has_value();
}

void PlayerCharacterController::Turn(const Vec3& direction, float deltaTime) {
    Quat target;
    // In first person the body follows the camera even while standing. Otherwise it turns only
    // while moving and keeps its last facing at rest.
    if (_firstPerson && _cameraReference) {
        target = math::Euler(0.0f, _cameraReference->EulerAngles().y, 0.0f);
    } else if (glm::dot(direction, direction) > 1e-4f) {
        target = math::LookRotation(direction, math::Up);
    } else {
        return;
    }
    Transform& transform = GetTransform();
    // At 540 degrees a second a half turn takes a third of a second.
    transform.SetRotation(math::RotateTowards(transform.Rotation(), target, turnSpeedDegrees * deltaTime));
}

void PlayerCharacterController::UpdateHeadBob(float speed, bool grounded, float deltaTime) {
    if (!firstPersonAnchor || !_bob.restCaptured) {
        return;
    }
    // Unless the character is walking on the ground in first person the target stays at rest, so
    // the anchor eases back when a walk stops.
    Vec3 target = _bob.rest;
    if (speed > 0.1f && _firstPerson && grounded && bobAmplitude > 0.0f) {
        _bob.phase += bobFrequency * speed * deltaTime * 2.0f * Pi;
        // This is 100 full turns, so taking it off changes neither sine, and the phase stays small
        // enough to keep its float precision.
        if (_bob.phase > 200.0f * Pi) {
            _bob.phase -= 200.0f * Pi;
        }
        const float k = math::Clamp01(speed / maxSpeed);
        // The head rises and falls twice for each sideways sway, once per step, and the sway is
        // half as wide.
        target.y += k * bobAmplitude * std::sin(2.0f * _bob.phase);
        target.x += k * std::sin(_bob.phase) * bobAmplitude * 0.5f;
    }
    // The exponential makes the easing independent of the frame rate: one step at 30 frames a
    // second covers about 0.33 of the way, the same as two steps of 0.18 at 60.
    const float follow = math::Clamp01(1.0f - std::exp(-12.0f * deltaTime));
    firstPersonAnchor->SetLocalPosition(math::Lerp(firstPersonAnchor->LocalPosition(), target, follow));
}

void PlayerCharacterController::Respawn() {
    Transform& transform = GetTransform();
    const Vec3 oldPosition = transform.Position();
    const Vec3 probe = _lastGroundedPosition + math::Up * RespawnProbeUp;
    const auto hit = Physics::CastRay({probe, math::Down}, RespawnProbeRange,
                                      {.layers = Layers::All & ~Layers::Bit(IgnoredLayer), .triggers = false});
    // The remembered point serves as it stands if the ground there has since gone.
    const Vec3 position = hit ? hit->point : _lastGroundedPosition;

    // A capsule that is switched off is not pushed out of what it stands in on the way.
    characterController->SetEnabled(false);
    transform.SetPosition(position);
    characterController->SetEnabled(true);
    // Otherwise the speed built up in the fall would carry on from the new place.
    _verticalVelocity = 0.0f;
    _jumpRequested = false;

    // The cameras' targets are reported with the exact offset, so that the move counts as a jump
    // and not as very fast motion to follow.
    const Vec3 moved = position - oldPosition;
    for (const Ref<Transform>& followed : {cameraTarget, firstPersonAnchor}) {
        if (followed) {
            VirtualCamera::TargetJumped(*followed, moved);
        }
    }
    Log::Info("[PlayerCharacterController] Fell below Y={}; respawned at ({:.2f}, {:.2f}, {:.2f}).",
              FallConfig().FallThresholdY(), position.x, position.y, position.z);
}

} // namespace tolvane
