#include "vehicles/behaviours/VehicleKmTracker.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/GameManager.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

bool VehicleKmTracker::CommitDistance() {
    if (_pendingKm < 1.0f) {
        return false;
    }
    const int whole = math::TruncateToInt(_pendingKm);
    _pendingKm -= static_cast<float>(whole);
    SaveManager::AddDistanceDriven(whole);
    return true;
}

void VehicleKmTracker::OnCreate() {
    if (!body) {
        Log::Error("[VehicleKmTracker] " + Name() +
                   " has no Rigidbody assigned; odometer disabled. Re-run MainVehicleBehaviour.Validate to wire it.");
        SetEnabled(false);
    }
}

void VehicleKmTracker::OnStart() {
    if (!GameManager::Exists()) {
        Log::Info("[VehicleKmTracker] " + Name() + " Component disabled because of we are not in game scene");
        SetEnabled(false);
    }
}

void VehicleKmTracker::OnDisable() {
    CommitDistance();
}

void VehicleKmTracker::OnPhysicsStep() {
    if (!body || !IsDriven()) {
        return;
    }
    float km = glm::length(body->Velocity()) * Time::PhysicsStep * MetersToKilometers;
    if (!(km > 0.0f)) {
        return;
    }
    km *= DistanceMilestoneManager::DistanceMultiplier();
    _pendingKm += km;
    DistanceMilestoneManager::ReportSessionDistanceKm(_pendingKm);
    if (_pendingKm >= 1.0f && DistanceMilestoneManager::HasUncommittedReachedMilestone()) {
        CommitDistance();
    }
}

void VehicleKmTracker::OnPause(bool paused) {
    if (paused) {
        CommitAndSave();
    }
}

void VehicleKmTracker::OnQuit() {
    CommitAndSave();
}

bool VehicleKmTracker::IsDriven() const {
    // On foot, during a countdown or under remote control the car may still roll, but nobody drives it.
    return !controller || (controller->canControl && !controller->externalController);
}

void VehicleKmTracker::CommitAndSave() {
    if (CommitDistance()) {
        SaveManager::Save();
    }
}

} // namespace tolvane
