/*
 * Runs a sequence of camera shots during a countdown. Begin switches from the vehicle camera to
 * the first hero camera, OnStep cuts to the next, OnFrame moves the current dolly, and End hands
 * the view back. The active flag ties them together: OnStep and OnFrame do nothing before Begin
 * has succeeded or after End.
 */
#include "gameplay/events/EventCountdownCameraDirector.h"

#include "engine/camera/CameraBlender.h"
#include "engine/camera/PathDolly.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "shell/scenes/GameManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_Camera.h"

namespace tolvane {
namespace {

Ref<Vexo_Camera> VehicleCamera() {
    return GameManager::Exists() ? GameManager::Instance()->VexoCamera() : Ref<Vexo_Camera>();
}

} // namespace

void EventCountdownCameraDirector::OnCreate() {
    if (cinematicGroup && cinematicGroup->IsActive()) {
        cinematicGroup->SetActive(false);
    }
}

void EventCountdownCameraDirector::Begin(const MainVehicleBehaviour* vehicle) {
    if (_active) {
        return;
    }
    const Ref<Vexo_Camera> vehicleCamera = VehicleCamera();
    // Everything is checked before anything changes, so the vehicle camera is not switched off
    // without a hero shot to replace it.
    if (!vehicle || !vehicleCamera || !vehicleCamera->actualCamera || !cinematicGroup || !brain || !rig ||
        heroCameras.empty()) {
        return;
    }
    rig->SetPose(vehicle->GetTransform().GetPose());
    _priority = 0;
    _heroBeat = 0;
    for (const Ref<VirtualCamera>& camera : heroCameras) {
        if (camera) {
            camera->priority = 0;
        }
    }
    cinematicGroup->SetActive(true);
    _active = true;
    vehicleCamera->ToggleCamera(false);
    StartSweep(HeroDollyAt(0), openingSweepSeconds);
    Activate(heroCameras[0]);
    // The opening shot was beat 0. In a countdown from 3, the "3" keeps it, "2" shows beat 1 and
    // "1" shows beat 2.
    _heroBeat = 1;
    _openingLive = true;
}

void EventCountdownCameraDirector::OnStep(int /*number*/, float stepSeconds) {
    if (!_active) {
        return;
    }
    if (_openingLive) {
        _openingLive = false;
        return;
    }
    ShowHeroShot(_heroBeat, stepSeconds);
}

void EventCountdownCameraDirector::ShowHeroShot(int beat, float stepSeconds) {
    if (heroCameras.empty()) {
        return;
    }
    _heroBeat = beat + 1;
    const int count = static_cast<int>(heroCameras.size());
    // Wraps around when there are more beats than cameras, and keeps negative beats in range: with
    // 3 cameras, beat 4 gives 1 and beat -1 gives 2.
    const int index = (beat % count + count) % count;
    StartSweep(HeroDollyAt(index), stepSeconds);
    Activate(heroCameras[index]);
}

Ref<PathDolly> EventCountdownCameraDirector::HeroDollyAt(int index) const {
    return index >= 0 && index < static_cast<int>(heroDollies.size()) ? heroDollies[index] : Ref<PathDolly>();
}

void EventCountdownCameraDirector::StartSweep(Ref<PathDolly> dolly, float duration) {
    _activeDolly = dolly;
    _sweepElapsed = 0.0f;
    _sweepDuration = duration;
    if (dolly) {
        dolly->position = dollyStartPosition;
    }
}

void EventCountdownCameraDirector::Activate(const Ref<VirtualCamera>& camera) {
    if (!camera) {
        return;
    }
    // Rises with each shot, so the newest camera outranks all earlier ones without resetting them,
    // even when the list wraps.
    _priority += 10;
    camera->priority = _priority;
    camera->BringToFront();
}

void EventCountdownCameraDirector::OnFrame() {
    if (!_active || !_activeDolly || _sweepDuration <= 0.0f) {
        return;
    }
    // Unscaled, so the sweep keeps its pace when game time is slowed or stopped. The fraction
    // stops at 1, leaving the dolly at its end position until the next shot.
    _sweepElapsed += Time::UnscaledDelta();
    _activeDolly->position =
        dollyStartPosition + (dollyEndPosition - dollyStartPosition) * std::min(1.0f, _sweepElapsed / _sweepDuration);
}

// Has no check of the active flag, so it turns the vehicle camera on even if Begin did nothing.
void EventCountdownCameraDirector::End() {
    if (const Ref<Vexo_Camera> vehicleCamera = VehicleCamera()) {
        vehicleCamera->ToggleCamera(true);
    }
    if (cinematicGroup) {
        cinematicGroup->SetActive(false);
    }
    _activeDolly = {};
    _active = false;
    _openingLive = false;
}

} // namespace tolvane
