#include "vehicles/behaviours/MainVehicleBehaviour.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/behaviours/VehicleKinematicMoverBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

void MainVehicleBehaviour::Validate() {
    const SceneObject& root = Object();
    vehicleController = root.GetComponent<Vexo_CarControllerV4>();
    rigidbody = root.GetComponent<RigidBody>();
    vehicleKinematicMoverBehaviour = root.GetComponent<VehicleKinematicMoverBehaviour>();
    for (VehicleBehaviourBase* behaviour : root.GetComponents<VehicleBehaviourBase>()) {
        behaviour->mainVehicleBehaviour = this;
    }
}

} // namespace tolvane
