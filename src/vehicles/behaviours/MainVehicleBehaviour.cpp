#include "vehicles/behaviours/MainVehicleBehaviour.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/behaviours/AirtimeRewardBehaviour.h"
#include "vehicles/behaviours/BrakeDiscBehaviour.h"
#include "vehicles/behaviours/DriftRewardBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/behaviours/VehicleDriverBehaviour.h"
#include "vehicles/behaviours/VehicleKinematicMoverBehaviour.h"
#include "vehicles/behaviours/VehicleKmTracker.h"
#include "vehicles/behaviours/VehicleRespawnBehaviour.h"
#include "vehicles/behaviours/VehicleUpgradeBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

void MainVehicleBehaviour::Validate() {
    const SceneObject& root = Object();
    vehicleController = root.GetComponent<Vexo_CarControllerV4>();
    rigidbody = root.GetComponent<RigidBody>();
    kmTracker = root.GetComponent<VehicleKmTracker>();
    vehicleKinematicMoverBehaviour = root.GetComponent<VehicleKinematicMoverBehaviour>();
    nitroBehaviour = root.GetComponent<NitroBehaviour>();
    driftRewardBehaviour = root.GetComponent<DriftRewardBehaviour>();
    airtimeRewardBehaviour = root.GetComponent<AirtimeRewardBehaviour>();
    vehicleRespawnBehaviour = root.GetComponent<VehicleRespawnBehaviour>();
    damageReceiver = root.GetComponent<VehicleDamageReceiver>();
    vehicleUpgradeBehaviour = root.GetComponent<VehicleUpgradeBehaviour>();
    brakeDiscBehaviour = root.GetComponent<BrakeDiscBehaviour>();
    vehicleDriverBehaviour = root.GetComponent<VehicleDriverBehaviour>();
    for (VehicleBehaviourBase* behaviour : root.GetComponents<VehicleBehaviourBase>()) {
        behaviour->mainVehicleBehaviour = this;
    }
}

} // namespace tolvane
