/*
 * Spawn and destroy events keep `allVehicles` current, can make a new player car the active one
 * and, with `useRecord`, give a car its recorder. Registering a player car ties control, engine,
 * camera and the customizer's request together in one call. Recorders whose car is gone are swept
 * out by a detached task one physics step later. The frame update turns changed state into events
 * and display modes, and finishes a slow motion whose release came during a pause.
 */
#include "vehicles/physics/Vexo_SceneManager.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/ObjectTemplate.h"
#include "vehicles/physics/Vexo_AICarController.h"
#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Events.h"
#include "vehicles/physics/Vexo_MainCameraProvider.h"
#include "vehicles/physics/Vexo_Recorder.h"
#include "vehicles/physics/Vexo_UI_DashboardDisplay.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

namespace {

constexpr float SlowMotionScale = 0.2f;

// The two enums list their values in a different order: Record is 1 in the recorder but 2 here, so
// a plain cast would swap recording and replay.
Vexo_SceneManager::RecordMode ModeOf(const Vexo_Recorder& recorder) {
    switch (recorder.mode) {
    case Vexo_Recorder::RecorderMode::Record:
        return Vexo_SceneManager::RecordMode::Record;
    case Vexo_Recorder::RecorderMode::Play:
        return Vexo_SceneManager::RecordMode::Play;
    default:
        return Vexo_SceneManager::RecordMode::Neutral;
    }
}

} // namespace

void Vexo_SceneManager::RegisterPlayer(Vexo_CarControllerV4& playerVehicle, std::optional<bool> isControllable,
                                       std::optional<bool> engineState) {
    activePlayerVehicle = playerVehicle;
    if (isControllable) {
        playerVehicle.SetCanControl(*isControllable);
    }
    if (engineState) {
        playerVehicle.SetEngine(*engineState);
    }
    if (activePlayerCamera) {
        activePlayerCamera->SetTarget(playerVehicle);
    }
    // Raised last, so that a listener already finds the car active, with its control, engine and
    // camera target set.
    if (loadCustomizationAtFirst) {
        LoadStatsRequested(playerVehicle);
    }
}

void Vexo_SceneManager::DeRegisterPlayer() {
    if (activePlayerVehicle) {
        activePlayerVehicle->SetCanControl(false);
    }
    activePlayerVehicle = nullptr;
    if (activePlayerCamera) {
        activePlayerCamera->RemoveTarget();
    }
}

void Vexo_SceneManager::SetBehavior(int behaviorIndex) {
    // Without this flag `selectedBehaviorType()` answers null whatever the index is. Both fields
    // are written before the event, so that its listeners read the new choice.
    Settings().overrideBehavior = true;
    Settings().behaviorSelectedIndex = behaviorIndex;
    Vexo_Events::OnBehaviorChanged();
}

void Vexo_SceneManager::ChangeCamera() {
    if (activePlayerCamera) {
        activePlayerCamera->ChangeCamera();
    }
}

void Vexo_SceneManager::Transport(const Vec3& position, const Quat& rotation) {
    Transport(activePlayerVehicle.Get(), position, rotation);
}

void Vexo_SceneManager::Transport(Vexo_CarControllerV4* vehicle, const Vec3& position, const Quat& rotation) {
    if (!vehicle) {
        return;
    }
    vehicle->Rigid().Teleport({position, rotation});
    // The drive state is cleared along with the place, since torque or throttle left from before
    // would push the car away from where it was set down.
    vehicle->currentGear = 0;
    vehicle->engineRPM = vehicle->minEngineRPM;
    vehicle->throttleInput = 0.0f;
    vehicle->brakeInput = 1.0f;
    for (const Ref<Vexo_WheelCollider>& wheel : vehicle->AllWheelColliders()) {
        wheel->WheelCollider().motorTorque = 0.0f;
    }
    // Each body in the hierarchy has a velocity of its own; stopping the main one alone would
    // leave the others moving.
    for (RigidBody* body : vehicle->Object().GetComponentsInChildren<RigidBody>()) {
        body->SetVelocity(math::Zero);
        body->SetAngularVelocity(math::Zero);
    }
}

void Vexo_SceneManager::Record() {
    ForEachRecorder(&Vexo_Recorder::Record);
}

void Vexo_SceneManager::Play() {
    ForEachRecorder(&Vexo_Recorder::Play);
}

void Vexo_SceneManager::Stop() {
    ForEachRecorder(&Vexo_Recorder::Stop);
}

void Vexo_SceneManager::OnCreate() {
    BecomeInstance();
    ApplySettings();
    activeMainCamera = Vexo_MainCameraProvider::MainCamera();
    // The current camera is read first because the event tells only of later changes.
    Vexo_MainCameraProvider::OnMainCameraChanged.Add(this, [this](Camera& camera) { activeMainCamera = camera; });
    activePlayerCanvas = Scene::FindFirst<Vexo_UI_DashboardDisplay>();
    // Made behind a pause menu, it must not take the standstill for the normal pace.
    orgTimeScale = Time::Scale() > 0.0f ? Time::Scale() : 1.0f;
}

void Vexo_SceneManager::OnEnable() {
    Vexo_Events::OnQmvCameraSpawned.Add(this, &Vexo_SceneManager::OnCameraSpawned);
    Vexo_Events::OnVexoPlayerSpawned.Add(this, &Vexo_SceneManager::OnPlayerSpawned);
    Vexo_Events::OnVexoAISpawned.Add(this, &Vexo_SceneManager::OnAISpawned);
    Vexo_Events::OnVexoPlayerDestroyed.Add(this, &Vexo_SceneManager::RemoveVehicle);
    Vexo_Events::OnVexoAIDestroyed.Add(this, &Vexo_SceneManager::OnAIDestroyed);
    Vexo_Events::OnSlowMotion.Add(this, &Vexo_SceneManager::OnSlowMotion);
    Vexo_Events::OnRecord.Add(this, &Vexo_SceneManager::Record);
    Vexo_Events::OnReplay.Add(this, &Vexo_SceneManager::Play);
}

void Vexo_SceneManager::OnDisable() {
    Vexo_Events::OnQmvCameraSpawned.Remove(this);
    Vexo_Events::OnVexoPlayerSpawned.Remove(this);
    Vexo_Events::OnVexoAISpawned.Remove(this);
    Vexo_Events::OnVexoPlayerDestroyed.Remove(this);
    Vexo_Events::OnVexoAIDestroyed.Remove(this);
    Vexo_Events::OnSlowMotion.Remove(this);
    Vexo_Events::OnRecord.Remove(this);
    Vexo_Events::OnReplay.Remove(this);
    // The event that ends slow motion is no longer heard from here on, so a running one is
    // released by hand.
    OnSlowMotion(false);
}

void Vexo_SceneManager::OnStart() {
    ScanTerrains().Forget();
}

void Vexo_SceneManager::OnFrame() {
    // Comparing once a frame catches direct writes to the public field as well as RegisterPlayer.
    // Two changes within one frame raise a single event. Deregistering keeps the last car, so the
    // same car coming back raises none.
    if (activePlayerVehicle && activePlayerVehicle != lastActivePlayerVehicle) {
        Vexo_Events::OnVehicleChanged();
        lastActivePlayerVehicle = activePlayerVehicle;
    }
    if (disableUIWhenNoPlayerVehicle && activePlayerCanvas) {
        CheckCanvas();
    }
    // An emptied reference at the front leaves `recordMode` at its last value.
    if (useRecord && !allRecorders.empty() && allRecorders.front()) {
        recordMode = ModeOf(*allRecorders.front());
    }
    // A pause menu may have put the slow pace back, although the key was let go behind it.
    if (_slowedDown && !_slowMotionHeld) {
        OnSlowMotion(false);
    }
}

void Vexo_SceneManager::ApplySettings() const {
    const Vexo_Settings& settings = Settings();
    // The setting is only compared with the fixed step, never applied.
    if (settings.overrideFixedTimeStep && settings.fixedTimeStep != Time::PhysicsStep) {
        Log::Warning("Vexo: The physics step is fixed at {} s.", Time::PhysicsStep);
    }
    if (settings.overrideFPS) {
        Screen::SetTargetFrameRate(settings.maxFPS);
    }
    if (settings.useTelemetry && settings.VexoTelemetry) {
        settings.VexoTelemetry->Instantiate({.pose = Pose()});
    }
    if (settings.lockAndUnlockCursor) {
        Screen::SetCursorLocked(true);
    }
}

Task<> Vexo_SceneManager::ScanTerrains() {
    co_await NextPhysicsStep(Lifetime());
    const std::vector<TerrainCollider*> found = Scene::FindAll<TerrainCollider>();
    terrains.assign(found.begin(), found.end());
    co_await NextPhysicsStep(Lifetime());
    // An empty list passes `all_of`, so a scene without terrain also counts as initialized. One
    // terrain that has vanished or has no data keeps the flag false.
    terrainsInitialized = std::ranges::all_of(terrains, [](const auto& terrain) { return terrain && terrain->data; });
}

void Vexo_SceneManager::AddVehicle(Vexo_CarControllerV4& car) {
    // A car announced twice is entered once and gets no second recorder.
    if (std::ranges::count(allVehicles, &car, &Ref<Vexo_CarControllerV4>::Get) == 0) {
        allVehicles.emplace_back(car);
        if (useRecord) {
            // The list is refreshed first, so the search below also sees recorders that were
            // already on this object and dereferences none that has gone.
            FindRecorders();
            if (std::ranges::none_of(allRecorders, [&](const auto& known) { return known->CarController() == &car; })) {
                // The new recorder joins `allRecorders` only when RemoveOrphanedRecorders rebuilds
                // the list, one physics step later.
                Object().AddComponent<Vexo_Recorder>().SetCarController(&car);
            }
        }
    }
    RemoveOrphanedRecorders().Forget();
}

void Vexo_SceneManager::RemoveVehicle(Vexo_CarControllerV4& car) {
    // References whose car has already gone are dropped in the same pass.
    std::erase_if(allVehicles, [&](const Ref<Vexo_CarControllerV4>& known) { return !known || known == &car; });
    RemoveOrphanedRecorders().Forget();
}

void Vexo_SceneManager::OnPlayerSpawned(Vexo_CarControllerV4& car) {
    AddVehicle(car);
    if (registerLastSpawnedVehicleAsPlayerVehicle) {
        // Called without the two flags, so the car keeps the control and engine state it spawned
        // with.
        RegisterPlayer(car);
    }
}

void Vexo_SceneManager::OnAISpawned(Vexo_AICarController& ai) {
    if (Vexo_CarControllerV4* car = ai.CarController()) {
        AddVehicle(*car);
    }
}

void Vexo_SceneManager::OnAIDestroyed(Vexo_AICarController& ai) {
    if (Vexo_CarControllerV4* car = ai.CarController()) {
        RemoveVehicle(*car);
    }
}

void Vexo_SceneManager::OnCameraSpawned(SceneObject& cameraObject) {
    if (auto* camera = cameraObject.GetComponent<Vexo_Camera>()) {
        activePlayerCamera = camera;
    }
}

void Vexo_SceneManager::OnSlowMotion(bool state) {
    // The wish is stored even while the game is paused; OnFrame compares it with `_slowedDown` to
    // catch up on a missed release.
    _slowMotionHeld = state;
    const bool paused = Time::Scale() == 0.0f;
    // The pause test comes first, so `_slowedDown` changes only together with the scale. From a
    // normal pace of 1, true sets 0.2, a second true finds no change, and false returns to 1.
    // Released at scale 0, `_slowedDown` stays true and OnFrame tries again until time runs.
    if (!paused && std::exchange(_slowedDown, state) != state) {
        Time::SetScale(state ? SlowMotionScale : orgTimeScale);
    }
}

void Vexo_SceneManager::FindRecorders() {
    const std::vector<Vexo_Recorder*> found = Object().GetComponentsInChildren<Vexo_Recorder>();
    allRecorders.assign(found.begin(), found.end());
}

Task<> Vexo_SceneManager::RemoveOrphanedRecorders() {
    if (!useRecord) {
        co_return;
    }
    // The wait gives a car that is just being destroyed time to go, so that its recorder no longer
    // finds it.
    co_await NextPhysicsStep(Lifetime());
    FindRecorders();
    for (const Ref<Vexo_Recorder>& recorder : allRecorders) {
        if (!recorder->CarController()) {
            recorder->DestroyNow();
        }
    }
    // The loop destroys recorders without touching the list it walks; this second rebuild drops
    // the references it left behind.
    FindRecorders();
}

void Vexo_SceneManager::ForEachRecorder(void (Vexo_Recorder::*action)()) {
    for (const Ref<Vexo_Recorder>& recorder : allRecorders) {
        // A recorder may have gone since the list was built, so each reference is tested before
        // the call.
        if (useRecord && recorder) {
            ((*recorder).*action)();
        }
    }
}

void Vexo_SceneManager::CheckCanvas() const {
    using enum Vexo_UI_DashboardDisplay::DisplayType;
    // Dereferenced unchecked: the caller has to make sure that there is a canvas.
    auto& displayType = activePlayerCanvas->displayType;
    if (!activePlayerVehicle || !activePlayerVehicle->canControl || !activePlayerVehicle->IsActiveAndEnabled()) {
        displayType = Off;
    } else if (displayType != Customization) {
        // Customization lasts only while the player's car can be driven. Once it was switched Off,
        // the display comes back as Full.
        displayType = Full;
    }
}

} // namespace tolvane
