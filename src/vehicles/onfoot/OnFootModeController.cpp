/*
 * Switches the player between driving and walking by turning the car's control, the driver, the
 * walking character and the cameras over in a fixed order. Leaving completes within one call apart
 * from the last camera step, while getting in is a coroutine that waits for the view to blend
 * before it gives the car back. Both first offer the request to the seat controller, which can
 * take it over. The flags `_onFoot` and `_transitioning` gate the hotkeys, queries and camera
 * input, and ModeChanged fires once the new mode is set. Each view change raises one virtual
 * camera above those raised before it.
 */
#include "vehicles/onfoot/OnFootModeController.h"

#include "engine/async/Wait.h"
#include "engine/camera/OrbitFollow.h"
#include "engine/camera/PanTilt.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Time.h"
#include "engine/input/InputAction.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectTemplate.h"
#include "gameplay/events/EventManager.h"
#include "multiplayer/seats/MultiplayerSeatController.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "shell/scenes/GameManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "vehicles/behaviours/DriverCharacterRig.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleDriverBehaviour.h"
#include "vehicles/onfoot/PlayerCharacterController.h"
#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {
namespace {

constexpr int IgnoredLayer = 2;
constexpr float OrbitStartElevation = 18.0f; // degrees
constexpr float FallbackCapsuleRadius = 0.3f;
constexpr float FallbackCapsuleHeight = 1.8f;

// One filter serves both the ground ray and the capsule test, so a spot is judged against the same
// set of colliders in both. It is built on the first call and then reused.
const QueryFilter& GroundFilter() {
    static const QueryFilter filter{.layers = Layers::All & ~Layers::Bit(IgnoredLayer), .triggers = false};
    return filter;
}

// Climbs from the collider's own object through its parents, so a part nested at any depth below
// the car counts as the car, and so does the car's root itself.
bool IsPartOf(const Collider& collider, const MainVehicleBehaviour& car) {
    for (const SceneObject* object = &collider.Object(); object; object = object->Parent()) {
        if (object == &car.Object()) {
            return true;
        }
    }
    return false;
}

void SetDriverShown(const MainVehicleBehaviour& car, bool shown) {
    if (car.vehicleDriverBehaviour && car.vehicleDriverBehaviour->Driver()) {
        car.vehicleDriverBehaviour->Driver()->Object().SetActive(shown);
    }
}

} // namespace

Ref<MainVehicleBehaviour> OnFootModeController::Vehicle() {
    return GameManager::Exists() ? GameManager::Instance()->SpawnedVehicle() : nullptr;
}

void OnFootModeController::SetVexoCameraRendering(bool rendering) {
    if (GameManager::Exists()) {
        if (const Ref<Vexo_Camera> camera = GameManager::Instance()->VexoCamera()) {
            camera->ToggleCamera(rendering);
        }
    }
}

// Hotkeys

void OnFootModeController::OnEnable() {
    // The actions and their callbacks are made only once. Enabling again just switches them on,
    // since adding the callbacks a second time would run each key press twice.
    if (!_hotkeys.interact) {
        _hotkeys.interact = std::make_unique<InputAction>("OnFootInteract", InputAction::Kind::Button,
                                                          std::vector{InputBinding::Key("E")});
        _hotkeys.cameraToggle = std::make_unique<InputAction>("OnFootCameraToggle", InputAction::Kind::Button,
                                                              std::vector{InputBinding::Key("V")});
        _hotkeys.interact->Performed.Add(this, [this] { OnInteract(); });
        _hotkeys.cameraToggle->Performed.Add(this, [this] {
            if (Time::Scale() > 0.0f) {
                ToggleFirstPerson();
            }
        });
    }
    _hotkeys.interact->Enable();
    _hotkeys.cameraToggle->Enable();
}

void OnFootModeController::OnDisable() {
    if (_hotkeys.interact) {
        _hotkeys.interact->Disable();
        _hotkeys.cameraToggle->Disable();
    }
}

void OnFootModeController::OnDestroy() {
    // The callbacks capture `this`, so the actions go before the base class takes the component
    // down.
    _hotkeys.interact.reset();
    _hotkeys.cameraToggle.reset();
    SingletonComponent::OnDestroy();
}

void OnFootModeController::OnInteract() {
    if (Time::Scale() <= 0.0f) {
        return; // paused
    }
    if (!_onFoot) {
        // In a session the distance test is skipped here, because EnterVehicle asks the seat
        // controller before anything else. Outside a session the character has to be near the car.
        ExitVehicle();
    } else if ((MultiplayerManager::Exists() && MultiplayerManager::Instance()->IsInSession()) || CanEnterNow()) {
        EnterVehicle();
    }
}

// Queries

bool OnFootModeController::CanExitNow() const {
    if (_onFoot || _transitioning || EventManager::IsEventBlockingHud()) {
        return false;
    }
    const Ref<MainVehicleBehaviour> car = Vehicle();
    // The speed is taken without its sign, so reversing counts too: with the limit at 8, a speed
    // of -6 allows the exit and -9 refuses it.
    return car && car->vehicleController && std::abs(car->vehicleController->speed) <= maxExitSpeedKmh;
}

bool OnFootModeController::CanEnterNow() const {
    if (!_onFoot || _transitioning || !_character) {
        return false;
    }
    const Ref<MainVehicleBehaviour> car = Vehicle();
    // Measured between the two origins, height included, and not to the nearest door or body
    // panel.
    return car && glm::distance(car->GetTransform().Position(), _character->GetTransform().Position()) <= enterDistance;
}

// Leaving

void OnFootModeController::ExitVehicle() {
    // The seat controller is asked before CanExitNow, so it also sees requests that would be
    // refused here. When it takes the request, nothing below runs.
    if (MultiplayerSeatController::InterceptExit(*this) || !CanExitNow()) {
        return;
    }
    const Ref<MainVehicleBehaviour> car = Vehicle();
    if (!car || !characterTemplate || !onFootCameraGroup || !orbitCamera) {
        Log::Error("[OnFootModeController] ExitVehicle: missing wiring, staying in the car.");
        return;
    }
    // Everything that can refuse the exit comes before the first change to the car, so a refusal
    // leaves the player driving with the engine and control untouched.
    const std::optional<Vec3> spot = FindExitSpot(*car);
    if (!spot) {
        Log::Warning("[OnFootModeController] ExitVehicle: no safe ground on any side of the car; staying in.");
        RuntimeUI::ShowToast("No safe ground on any side of the car");
        return;
    }

    // Kept for the way back: SnapshotHandoff compares it with the car being entered to decide
    // whether the vehicle camera's present pose still suits.
    _lastDrivenVehicle = car;
    car->vehicleController->canControl = false;
    car->vehicleController->KillEngine();

    // The character stands upright whatever the car's tilt, so only the level part of the car's
    // forward counts. A car standing on its nose has almost none, and normalising that would give
    // a meaningless direction, hence the identity rotation.
    const Vec3 forward = math::Flat(car->GetTransform().Forward());
    const Quat facing = math::LengthSquared(forward) > 0.001f ? math::LookRotation(math::Normalized(forward), math::Up)
                                                              : math::Identity;
    // Has to come before the camera setup, since the first exit creates the character here and the
    // cameras take their targets from it.
    PlaceCharacter(*spot, facing);
    SetDriverShown(*car, false);

    _firstPerson = false;
    orbitCamera->follow = orbitCamera->lookAt = _character->CameraTarget();
    if (orbitFollow) {
        orbitFollow->horizontal.value = _character->GetTransform().EulerAngles().y;
        orbitFollow->vertical.value = OrbitStartElevation;
    }
    if (firstPersonCamera) {
        firstPersonCamera->follow = _character->FirstPersonAnchor();
        firstPersonCamera->lookAt = nullptr;
    }

    // The hand-off camera takes over the vehicle camera's pose and is raised first, and
    // BlendToOrbit raises the orbit camera at the end of the frame. The walking view therefore
    // starts where the driving view stopped. As on entry, the new view is switched on before the
    // old one goes off.
    SnapshotHandoff(nullptr);
    Prioritise(handoffCamera.Get());
    onFootCameraGroup->SetActive(true);
    SetVexoCameraRendering(false);
    BlendToOrbit().Forget();

    // BlendToOrbit reads this flag only after its wait, so setting it here is early enough.
    _onFoot = true;
    ModeChanged(true);
}

// Tries the points in order and takes the first that passes. With the default offset these are 2 m
// to one side, 2 m to the other, then 3.5 m behind and 3.5 m ahead of the car's origin.
std::optional<Vec3> OnFootModeController::FindExitSpot(const MainVehicleBehaviour& car) const {
    const std::array<Vec3, 4> candidates{
        exitLocalOffset,
        Vec3(-exitLocalOffset.x, exitLocalOffset.y, exitLocalOffset.z),
        Vec3(0.0f, exitLocalOffset.y, -ExitLongitudinalDistance),
        Vec3(0.0f, exitLocalOffset.y, ExitLongitudinalDistance),
    };
    for (const Vec3& candidate : candidates) {
        if (Vec3 spot; IsSafeSpot(car, candidate, spot)) {
            return spot;
        }
    }
    return std::nullopt;
}

bool OnFootModeController::IsSafeSpot(const MainVehicleBehaviour& car, const Vec3& localPoint, Vec3& spot) const {
    const Vec3 door = car.GetTransform().TransformPoint(localPoint);
    // The ray starts above the door point to find ground that is higher than it, such as a kerb.
    // For a door point at height 0.4 it runs from 2.4 down to -5.6, but ground below -2.1 is
    // refused as too deep a drop. A ray that meets the car first is refused as well.
    const auto hit = Physics::CastRay({door + math::Up * ExitProbeUp, math::Down}, ExitProbeRange, GroundFilter());
    if (!hit || !hit->collider || IsPartOf(*hit->collider, car) || door.y - hit->point.y > ExitMaxDropBelowDoor) {
        return false;
    }
    float radius = FallbackCapsuleRadius;
    float height = FallbackCapsuleHeight;
    // The size comes from the template, because before the first exit there is no character to
    // measure.
    if (const auto* player = characterTemplate ? characterTemplate->GetComponent<PlayerCharacterController>() : nullptr;
        player && player->characterController) {
        radius = player->characterController->radius;
        height = player->characterController->height;
    }
    // With radius 0.3 and height 1.8 the ends lie 0.55 and 1.5 above the ground and the test
    // radius is 0.27, so the ground itself does not count as an obstacle. The maximum keeps the
    // top from sinking below the bottom for a very short capsule.
    const Vec3 bottom = hit->point + math::Up * (radius + ExitClearanceSkin);
    const Vec3 top = hit->point + math::Up * std::max(height - radius, radius + ExitClearanceSkin);
    if (Physics::OverlapsCapsule(bottom, top, radius * 0.9f, GroundFilter())) {
        return false;
    }
    spot = hit->point;
    return true;
}

// The character is created at the first exit and reused afterwards, so its input, camera reference
// and view are reset each time. The position is set before it is switched on, because its OnEnable
// records where it stands as the place to return to after a fall.
void OnFootModeController::PlaceCharacter(const Vec3& spot, const Quat& facing) {
    if (!_character) {
        _character = &characterTemplate->Instantiate<PlayerCharacterController>({.pose = Pose{spot, facing}});
    }
    PlayerCharacterController& character = *_character;
    // Off while it moves, so that the capsule is not swept from where it last stood.
    character.Object().SetActive(false);
    character.GetTransform().SetPosition(spot);
    character.GetTransform().SetRotation(facing);
    character.MoveInput = Vec2(0.0f);
    character.SetCameraReference(onFootCameraActual ? &onFootCameraActual->GetTransform() : nullptr);
    character.SetFirstPerson(false);
    character.Object().SetActive(true);
}

Task<> OnFootModeController::BlendToOrbit() {
    co_await EndOfFrame(Lifetime());
    if (_onFoot && orbitCamera) {
        Prioritise(orbitCamera.Get());
    }
}

// Cameras

void OnFootModeController::SnapshotHandoff(const MainVehicleBehaviour* target) {
    if (!handoffCamera || !GameManager::Exists()) {
        return;
    }
    const Ref<Vexo_Camera> vehicleCamera = GameManager::Instance()->VexoCamera();
    if (!vehicleCamera || !vehicleCamera->actualCamera) {
        return;
    }
    const Camera& eye = *vehicleCamera->actualCamera;
    Pose pose{eye.GetTransform().Position(), eye.GetTransform().Rotation()};
    if (target && target != _lastDrivenVehicle.Get()) {
        const Transform& car = target->GetTransform();
        pose.position =
            car.Position() - car.Forward() * vehicleCamera->TPSDistance + math::Up * vehicleCamera->TPSHeight;
        pose.rotation = math::LookRotation(car.Position() + math::Up - pose.position, math::Up);
    }
    handoffCamera->follow = handoffCamera->lookAt = nullptr;
    handoffCamera->GetTransform().SetPosition(pose.position);
    handoffCamera->GetTransform().SetRotation(pose.rotation);
    // The lens is matched as well as the pose, so the zoom does not jump when the view changes
    // hands.
    handoffCamera->fieldOfView = eye.fieldOfView;
}

// The counter only grows, 10, 20, 30 and so on, so the camera raised last outranks all those
// raised earlier and none has to be lowered.
void OnFootModeController::Prioritise(VirtualCamera* camera) {
    if (!camera) {
        return;
    }
    _priority += 10;
    camera->priority = _priority;
    camera->BringToFront();
}

void OnFootModeController::ToggleFirstPerson() {
    if (!_onFoot || _transitioning || !_character || !firstPersonCamera || !firstPersonPanTilt) {
        return;
    }
    _firstPerson = !_firstPerson;
    if (_firstPerson) {
        // First person starts level and facing the way the body faces.
        firstPersonPanTilt->pan.value = _character->GetTransform().EulerAngles().y;
        firstPersonPanTilt->tilt.value = 0.0f;
        _character->SetFirstPerson(true);
        Prioritise(firstPersonCamera.Get());
    } else {
        if (orbitFollow) {
            orbitFollow->horizontal.value = firstPersonPanTilt->pan.value; // keeps looking the same way
        }
        _character->SetFirstPerson(false);
        Prioritise(orbitCamera.Get());
    }
}

void OnFootModeController::AddCameraLook(float dx, float dy) {
    if (!_onFoot || dx * dx + dy * dy < 1e-10f) {
        return;
    }
    if (_firstPerson) {
        if (firstPersonPanTilt) {
            // A drag of 100 pixels at 0.18 turns the view by 18 degrees. The yaw may grow without
            // limit; only the tilt is clamped.
            firstPersonPanTilt->pan.value += dx * lookSensitivity;
            firstPersonPanTilt->tilt.value =
                math::Clamp(firstPersonPanTilt->tilt.value - dy * lookSensitivity, -60.0f, 80.0f);
        }
    } else if (orbitFollow) {
        orbitFollow->horizontal.value += dx * lookSensitivity;
        // The vertical orbit moves at 0.6 of the speed and the other way: 100 pixels take it from
        // 18 to 7.2 degrees.
        orbitFollow->vertical.value =
            math::Clamp(orbitFollow->vertical.value + dy * lookSensitivity * -0.6f, -5.0f, 60.0f);
    }
}

// Getting in

void OnFootModeController::EnterVehicle() {
    if (MultiplayerSeatController::InterceptEnter(*this) || !_onFoot || _transitioning) {
        return;
    }
    Enter().Forget();
}

Task<> OnFootModeController::Enter() {
    _transitioning = true;
    // Runs when the coroutine ends, not when it first suspends, so the flag blocks exits, view
    // toggles and a second entry during the whole blend.
    const ScopeExit done([this] { _transitioning = false; });
    if (_character) {
        _character->MoveInput = Vec2(0.0f);
        _character->SetFirstPerson(false);
    }
    const Ref<MainVehicleBehaviour> car = Vehicle();
    if (car) {
        SetDriverShown(*car, true);
    }
    if (handoffCamera) {
        SnapshotHandoff(car.Get());
        Prioritise(handoffCamera.Get());
        // Unscaled time lets the blend finish even if the time scale drops to zero. Without a
        // hand-off camera there is no wait and the view cuts over at once.
        co_await DelayUnscaled(enterBlendSeconds, Lifetime());
    }

    if (_character) {
        _character->Object().SetActive(false);
    }
    SetVexoCameraRendering(true);
    if (onFootCameraGroup) {
        onFootCameraGroup->SetActive(false);
    }
    // Asked for again because the player's car may have changed during the wait.
    const Ref<MainVehicleBehaviour> driven = Vehicle();
    if (driven && driven->vehicleController) {
        driven->vehicleController->StartEngine(true);
        driven->vehicleController->canControl = true;
    }
    _onFoot = false;
    _firstPerson = false;
    // Listeners still find `_transitioning` set, as it is cleared after this call returns, so
    // CanExitNow answers false to them.
    ModeChanged(false);
}

} // namespace tolvane
