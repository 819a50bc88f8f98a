#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Transient.h"
#include "engine/input/InputAction.h"
#include "foundation/singletons/SingletonComponent.h"

#include <memory>
#include <optional>

namespace tolvane {

class Camera;
class MainVehicleBehaviour;
class ObjectTemplate;
class OrbitFollow;
class PanTilt;
class PlayerCharacterController;
class VirtualCamera;

/// Lets the driver leave the car, walk, and get back in: one of the city scene. It decides when leaving and entering
/// are allowed, finds firm and free ground beside the car, stops and restarts the car, shows the walking character
/// and hides the seated driver, and hands the view between the vehicle camera and its own orbit, first-person and
/// hand-off cameras. E leaves or enters, V switches the first-person view; the HUD has buttons for both, and for the
/// look. Online, the seat controller sees both transitions first.
class OnFootModeController final : public SingletonComponent<OnFootModeController> {
public:
    std::shared_ptr<ObjectTemplate> characterTemplate; // its root carries the PlayerCharacterController
    Ref<SceneObject> onFootCameraGroup;                // active only while on foot
    Ref<VirtualCamera> orbitCamera;
    Ref<OrbitFollow> orbitFollow;
    Ref<VirtualCamera> firstPersonCamera;
    Ref<PanTilt> firstPersonPanTilt;
    Ref<VirtualCamera> handoffCamera; // put at the vehicle camera's pose for the blends
    Ref<Camera> onFootCameraActual;   // renders the on-foot view; the character walks relative to it

    float lookSensitivity = 0.18f;   // degrees a pixel
    float enterBlendSeconds = 0.75f; // s
    float maxExitSpeedKmh = 8.0f;
    float enterDistance = 3.5f;              // m between the character and the car
    Vec3 exitLocalOffset{-2.0f, 0.4f, 0.3f}; // the first exit point tried, in the car's space

    static constexpr float ExitProbeUp = 2.0f;
    static constexpr float ExitProbeRange = 8.0f;
    static constexpr float ExitMaxDropBelowDoor = 2.5f;
    static constexpr float ExitClearanceSkin = 0.25f;
    static constexpr float ExitLongitudinalDistance = 3.5f;

    bool IsOnFoot() const { return _onFoot; }
    bool IsFirstPerson() const { return _firstPerson; }
    Ref<PlayerCharacterController> Character() const { return _character; }
    /// The player's car: the game manager's, or none without one.
    static Ref<MainVehicleBehaviour> Vehicle();

    /// In the car, slow enough, with no timed event running.
    bool CanExitNow() const;
    /// On foot, near enough to the car.
    bool CanEnterNow() const;

    /// Leaves the car when allowed and there is safe ground on one of its sides; otherwise a toast says why not.
    void ExitVehicle();
    /// Gets back into the player's car with a blend of the view. It does not test the distance: its callers do.
    void EnterVehicle();
    void ToggleFirstPerson();
    /// Pixels of drag that turn the walking camera.
    void AddCameraLook(float dx, float dy);

    /// True at the end of a successful exit, false at the end of an entry.
    Event<bool> ModeChanged;

    /// Whether the vehicle camera draws.
    static void SetVexoCameraRendering(bool rendering);

private:
    struct Hotkeys {
        std::unique_ptr<InputAction> interact;
        std::unique_ptr<InputAction> cameraToggle;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnInteract();
    std::optional<Vec3> FindExitSpot(const MainVehicleBehaviour& car) const;
    bool IsSafeSpot(const MainVehicleBehaviour& car, const Vec3& localPoint, Vec3& spot) const;
    void PlaceCharacter(const Vec3& spot, const Quat& facing);
    void SnapshotHandoff(const MainVehicleBehaviour* target);
    void Prioritise(VirtualCamera* camera);
    Task<> BlendToOrbit();
    Task<> Enter();

    Ref<PlayerCharacterController> _character;
    Ref<MainVehicleBehaviour> _lastDrivenVehicle;
    int _priority = 0;
    bool _onFoot = false;
    bool _firstPerson = false;
    bool _transitioning = false;
    Transient<Hotkeys> _hotkeys;
};

} // namespace tolvane
