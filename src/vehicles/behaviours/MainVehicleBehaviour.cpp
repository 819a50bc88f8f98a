#include "vehicles/behaviours/MainVehicleBehaviour.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/behaviours/AirtimeRewardBehaviour.h"
#include "vehicles/behaviours/DriftRewardBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/behaviours/VehicleKinematicMoverBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

void MainVehicleBehaviour::Validate() {
    const SceneObject& root = Object();
    vehicleController = root.GetComponent<Vexo_CarControllerV4>();
    rigidbody = root.GetComponent<RigidBody>();
    vehicleKinematicMoverBehaviour = root.GetComponent<VehicleKinematicMoverBehaviour>();
    nitroBehaviour = root.GetComponent<NitroBehaviour>();
    driftRewardBehaviour = root.GetComponent<DriftRewardBehaviour>();
    airtimeRewardBehaviour = root.GetComponent<AirtimeRewardBehaviour>();
    damageReceiver = root.GetComponent<VehicleDamageReceiver>();
    for (VehicleBehaviourBase* behaviour : root.GetComponents<VehicleBehaviourBase>()) {
        behaviour->mainVehicleBehaviour = this;
    }
}

} // namespace tolvane
