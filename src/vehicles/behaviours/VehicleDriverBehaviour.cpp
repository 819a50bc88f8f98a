/*
 * Places a driver in the car when the game scene starts, ties the hands and feet to their targets
 * and turns the steering wheel each late frame. `OnStart` creates the driver and starts `SetUpIk`,
 * which may run on past the end of that frame. `OnLateFrame` works independently of the IK setup
 * and needs just a driver, the wheel pivot and the car's controller.
 */
#include "vehicles/behaviours/VehicleDriverBehaviour.h"

#include "engine/animation/IkRig.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "shell/scenes/CustomSceneManager.h"
#include "vehicles/behaviours/DriverCharacterRig.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

void VehicleDriverBehaviour::OnStart() {
    if (!CustomSceneManager::IsGameSceneLoadingOrLoaded() || !driverTemplate || !driverRoot) {
        return;
    }
    SceneObject& driver = driverTemplate->Instantiate({.parent = &driverRoot->Object()});
    // Resets the pose and scale relative to the root, so the driver sits exactly there whatever
    // transform the template has.
    driver.GetTransform().SetLocalPose({});
    driver.GetTransform().SetLocalScale(Vec3(1.0f));
    _driver = driver.GetComponent<DriverCharacterRig>();
    if (_driver) {
        // Nothing awaits the setup; the driver is already seated while it finishes.
        SetUpIk().Forget();
    }
}

Task<> VehicleDriverBehaviour::SetUpIk() {
    const Ref<IkRig> ik = _driver->Ik();
    if (!ik) {
        co_return;
    }
    // Both hand targets are required, and without them the whole rig is switched off, feet
    // included. Foot targets are optional, each on its own.
    if (!handTargetLeft || !handTargetRight) {
        Log::Error("[VehicleDriverBehaviour] " + Name() + ": hand targets are missing; disabling driver IK.");
        ik->SetEnabled(false);
        co_return;
    }
    // Gives null when the rig has fewer limbs than the index asks for, so each use has to test the
    // result.
    const auto limb = [&ik](int index) -> IkRig::Limb* {
        return index < static_cast<int>(ik->limbs.size()) ? &ik->limbs[index] : nullptr;
    };
    for (const auto& [index, target] : {std::pair{DriverCharacterRig::LeftHand, handTargetLeft},
                                        std::pair{DriverCharacterRig::RightHand, handTargetRight}}) {
        if (IkRig::Limb* hand = limb(index)) {
            hand->target = target;
            hand->weight = handPositionWeight;
            hand->rotationWeight = 0.0f; // until the hands' own turn is baked into their targets
        }
    }
    for (const auto& [index, target] : {std::pair{DriverCharacterRig::LeftFoot, footTargetLeft},
                                        std::pair{DriverCharacterRig::RightFoot, footTargetRight}}) {
        if (IkRig::Limb* foot = limb(index); foot && target) {
            foot->target = target;
            foot->weight = footPositionWeight;
            foot->rotationWeight = 0.0f;
        }
    }
    if (bakeHandRotations) {
        // Waits until the hands have been posed with position IK alone, because the bake below
        // copies their resulting orientation. Turning on the rotation weight earlier would pull
        // them towards the unbaked targets.
        co_await EndOfFrame(Lifetime());
        // The rig or the targets may have been destroyed during the wait.
        if (!ik || !handTargetLeft || !handTargetRight) {
            co_return;
        }
        for (const auto& [index, target] : {std::pair{DriverCharacterRig::LeftHand, handTargetLeft},
                                            std::pair{DriverCharacterRig::RightHand, handTargetRight}}) {
            if (IkRig::Limb* hand = limb(index); hand && hand->end) {
                target->SetRotation(hand->end->Rotation());
            }
        }
    }
    // Runs with or without baking. Unbaked hands take the orientation that their targets were set
    // up with.
    for (const int index : {DriverCharacterRig::LeftHand, DriverCharacterRig::RightHand}) {
        if (IkRig::Limb* hand = limb(index)) {
            hand->rotationWeight = handRotationWeight;
        }
    }
}

void VehicleDriverBehaviour::OnLateFrame() {
    if (!_driver || !steeringWheelPivot || !mainVehicleBehaviour || !mainVehicleBehaviour->vehicleController) {
        return;
    }
    // The wheel's rotation at the first usable frame counts as straight ahead. Each frame turns
    // from that stored rotation and not from the current one, so the angles don't add up. At steer
    // 0.5 and the default 40 degrees, the wheel stands 20 degrees from neutral.
    if (!_gripNeutralCaptured) {
        _gripNeutralLocalRotation = steeringWheelPivot->LocalRotation();
        _gripNeutralCaptured = true;
    }
    const float steer = math::Clamp(mainVehicleBehaviour->vehicleController->steerInput, -1.0f, 1.0f);
    // The wheel faces the way the car does, so turning its top to the right is a negative turn about its z.
    steeringWheelPivot->SetLocalRotation(_gripNeutralLocalRotation *
                                         math::AngleAxis(-steer * maxGripAngle, math::Forward));
}

} // namespace tolvane
