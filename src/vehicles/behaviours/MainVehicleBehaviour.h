#pragma once

#include "engine/scene/Component.h"
#include "vehicles/behaviours/VehicleID.h"

namespace tolvane {

class AirtimeRewardBehaviour;
class BrakeDiscBehaviour;
class DriftRewardBehaviour;
class NitroBehaviour;
class RigidBody;
class VehicleDamageReceiver;
class VehicleDriverBehaviour;
class VehicleKinematicMoverBehaviour;
class VehicleKmTracker;
class VehicleRespawnBehaviour;
class VehicleUpgradeBehaviour;
class Vexo_CarControllerV4;

/// The root of every car: which car it is, and the way to each of its parts. The same template serves the city, the
/// garage and other players' cars. The fields are authored, never change afterwards, and any part may be missing.
class MainVehicleBehaviour final : public Component {
public:
    /// On the root of the car that this player drives; coins, events and props react to nothing else.
    static constexpr const char* Tag = "Vehicle";

    VehicleID vehicleID = VehicleID::None;
    Ref<Vexo_CarControllerV4> vehicleController;
    Ref<RigidBody> rigidbody;
    Ref<VehicleKmTracker> kmTracker;
    Ref<VehicleKinematicMoverBehaviour> vehicleKinematicMoverBehaviour;
    Ref<NitroBehaviour> nitroBehaviour;
    Ref<DriftRewardBehaviour> driftRewardBehaviour;
    Ref<AirtimeRewardBehaviour> airtimeRewardBehaviour;
    Ref<VehicleRespawnBehaviour> vehicleRespawnBehaviour;
    Ref<BrakeDiscBehaviour> brakeDiscBehaviour;
    Ref<VehicleDamageReceiver> damageReceiver;
    Ref<VehicleUpgradeBehaviour> vehicleUpgradeBehaviour;
    Ref<VehicleDriverBehaviour> vehicleDriverBehaviour;

    /// For building a template: fills the references from the components on this object, and theirs to this one.
    void Validate();

private:
    void OnCreate() override;
};

} // namespace tolvane
