/*
 * A car's parts are connected at two moments. Validate collects the components of the root object
 * into the fields and enters this component in each VehicleBehaviourBase found there, so that both
 * sides can reach each other. OnCreate then hands the car controller a callback, through which
 * righting an overturned car goes to VehicleSetDown.
 */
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
#include "vehicles/behaviours/VehicleSetDown.h"
#include "vehicles/behaviours/VehicleUpgradeBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

// Each part is looked up anew and its field overwritten, so running this again after parts were
// added or swapped replaces the old references. `vehicleID` is not touched.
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
    // Goes by the base class, so a behaviour that has no field above gets its way back to this
    // component too.
    for (VehicleBehaviourBase* behaviour : root.GetComponents<VehicleBehaviourBase>()) {
        behaviour->mainVehicleBehaviour = this;
    }
}

void MainVehicleBehaviour::OnCreate() {
    // A car that lay on its side is righted as every other car is put somewhere: on clear ground, where it lay when
    // there is room, and seen by the other players of a room to jump there.
    if (vehicleController) {
        // The callback is kept by the controller, so it holds a Ref and tests it at each call;
        // once that Ref is empty, the call does nothing.
        vehicleController->setDownUpright = [car = Ref<MainVehicleBehaviour>(this)](const Pose& upright) {
            if (car) {
                VehicleSetDown::PlaceUpright(*car, upright);
            }
        };
    }
}

} // namespace tolvane
