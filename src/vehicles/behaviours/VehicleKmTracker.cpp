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
        return;
    }
    TakeRemainder(); // so that the milestones show it before the car moves
}

void VehicleKmTracker::OnDisable() {
    Park();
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
    if (_parked) {
        TakeRemainder();
    }
    _pendingKm += km;
    DistanceMilestoneManager::ReportSessionDistanceKm(_pendingKm);
    if (_pendingKm >= 1.0f && DistanceMilestoneManager::HasUncommittedReachedMilestone()) {
        CommitDistance();
    }
}

void VehicleKmTracker::OnPause(bool paused) {
    if (paused) {
        Park();
    }
}

void VehicleKmTracker::OnQuit() {
    Park();
}

bool VehicleKmTracker::IsDriven() const {
    // On foot, during a countdown or under remote control the car may still roll, but nobody drives it.
    return !controller || (controller->canControl && !controller->externalController);
}

void VehicleKmTracker::TakeRemainder() {
    _parked = false;
    const float carried = SaveManager::DistanceRemainderKm();
    if (carried > 0.0f) {
        // Taken out of the save, so that no other odometer counts it again; parking puts back what is left.
        SaveManager::SetDistanceRemainderKm(0.0f);
        _pendingKm += carried;
        DistanceMilestoneManager::ReportSessionDistanceKm(_pendingKm);
    }
}

void VehicleKmTracker::Park() {
    if (_parked) {
        return;
    }
    _parked = true;
    const float saved = SaveManager::DistanceRemainderKm(); // put there by another odometer since this one took over
    _pendingKm += saved;
    const bool committed = CommitDistance();
    SaveManager::SetDistanceRemainderKm(_pendingKm);
    DistanceMilestoneManager::ReportSessionDistanceKm(_pendingKm);
    _pendingKm = 0.0f;
    if (committed || SaveManager::DistanceRemainderKm() != saved) {
        SaveManager::Save();
    }
}

} // namespace tolvane
