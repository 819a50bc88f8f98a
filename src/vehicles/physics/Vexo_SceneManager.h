#pragma once

#include "engine/async/Task.h"
#include "engine/math/Pose.h"
#include "vehicles/physics/Vexo_Singleton.h"

namespace tolvane {

class Camera;
class TerrainCollider;
class Vexo_AICarController;
class Vexo_Camera;
class Vexo_Recorder;
class Vexo_UI_DashboardDisplay;

/// A scene's register of cars: which one the player drives, and which camera follows it. It also does the package's
/// scene-wide chores: presets, slow motion, record and replay.
class Vexo_SceneManager final : public Vexo_Singleton<Vexo_SceneManager> {
public:
    enum class RecordMode { Neutral, Play, Record };

    Ref<Vexo_CarControllerV4> activePlayerVehicle;
    Ref<Vexo_Camera> activePlayerCamera;
    Ref<Vexo_UI_DashboardDisplay> activePlayerCanvas;
    Ref<Camera> activeMainCamera;
    Ref<Vexo_CarControllerV4> lastActivePlayerVehicle;

    bool registerLastSpawnedVehicleAsPlayerVehicle = true;
    bool disableUIWhenNoPlayerVehicle = false;
    bool loadCustomizationAtFirst = false;
    bool useRecord = false;

    std::vector<Ref<Vexo_Recorder>> allRecorders; // they live on this object
    RecordMode recordMode = RecordMode::Neutral;  // the first recorder's
    float orgTimeScale = 1.0f;                    // what slow motion returns to
    std::vector<Ref<Vexo_CarControllerV4>> allVehicles;
    std::vector<Ref<TerrainCollider>> terrains;
    bool terrainsInitialized = false;

    /// Raised for a car that is registered while `loadCustomizationAtFirst` is set. The customizer, which the package
    /// does not know, answers by loading the car's saved set-up.
    static inline StaticEvent<Vexo_CarControllerV4&> LoadStatsRequested;

    /// Makes it the player's car and points the camera at it; if given, first sets `canControl` and the engine.
    void RegisterPlayer(Vexo_CarControllerV4& playerVehicle, std::optional<bool> isControllable = std::nullopt,
                        std::optional<bool> engineState = std::nullopt);
    /// Locks the player's car and lets the camera go.
    void DeRegisterPlayer();

    void SetBehavior(int behaviorIndex);
    void ChangeCamera();

    /// Sets the player's car, or that car, down there at rest and in first gear. Nothing happens without one.
    void Transport(const Vec3& position, const Quat& rotation);
    void Transport(Vexo_CarControllerV4* vehicle, const Vec3& position, const Quat& rotation);

    /// Passed to every recorder while `useRecord` is set.
    void Record();
    void Play();
    void Stop();

    /// It listens before the scene's cameras and cars announce themselves.
    int ExecutionOrder() const override { return -100; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

    void ApplySettings() const;
    Task<> ScanTerrains();
    void AddVehicle(Vexo_CarControllerV4& car);
    void RemoveVehicle(Vexo_CarControllerV4& car);
    void OnPlayerSpawned(Vexo_CarControllerV4& car);
    void OnAISpawned(Vexo_AICarController& ai);
    void OnAIDestroyed(Vexo_AICarController& ai);
    void OnCameraSpawned(SceneObject& cameraObject);
    void OnSlowMotion(bool state);
    void FindRecorders();
    Task<> RemoveOrphanedRecorders();
    void ForEachRecorder(void (Vexo_Recorder::*action)());
    void CheckCanvas() const;

    bool _slowMotionHeld = false;
    bool _slowedDown = false;
};

} // namespace tolvane
