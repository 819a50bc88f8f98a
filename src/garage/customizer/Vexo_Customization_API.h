#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>

namespace tolvane {

class SceneObject;
class Vexo_CarControllerV4;
enum class WheelType;

/// The vehicle package's toolbox for changing one car's set-up while it runs: cambers, suspension, drivetrain,
/// gearbox, assists, limits, light and smoke colours and wheels. It also keeps the set-up in the preference store, 25
/// values under keys made of the car object's name and a suffix (`SaveStats`, `LoadStats`), apart from the package
/// customizer's loadout. Every call does nothing for a missing car. Of all this only `LoadStats` is reached, when the
/// package's scene manager registers a player car while it is told to load customizations.
namespace Vexo_Customization_API {

/// Has the package's scene manager load the set-up of each player car it registers while it is told to. Once.
void Install();

void SetCustomizationMode(Vexo_CarControllerV4* car, bool state);
void SetSmokeParticle(Vexo_CarControllerV4* car, bool state);
void SetExhaustFlame(Vexo_CarControllerV4* car, bool state);
/// The alpha of each smoke system is kept.
void SetSmokeColor(Vexo_CarControllerV4* car, int groundMaterialIndex, const Color& color);
/// Also switches the low beams on.
void SetHeadlightsColor(Vexo_CarControllerV4* car, const Color& color);
void SetFrontCambers(Vexo_CarControllerV4* car, float degrees);
/// Every wheel but the two front ones.
void SetRearCambers(Vexo_CarControllerV4* car, float degrees);
/// Mounts copies of the model in place of the wheel models, mirrored on the right.
void ChangeWheels(Vexo_CarControllerV4* car, const SceneObject& wheel, bool applyRadius);
void SetFrontSuspensionsTargetPos(Vexo_CarControllerV4* car, float target);
void SetRearSuspensionsTargetPos(Vexo_CarControllerV4* car, float target);
void SetAllSuspensionsTargetPos(Vexo_CarControllerV4* car, float target);
/// 0.01 m or less is 0.05 m.
void SetFrontSuspensionsDistances(Vexo_CarControllerV4* car, float metres);
void SetRearSuspensionsDistances(Vexo_CarControllerV4* car, float metres);
void SetFrontSuspensionsSpringForce(Vexo_CarControllerV4* car, float spring);
void SetRearSuspensionsSpringForce(Vexo_CarControllerV4* car, float spring);
void SetFrontSuspensionsSpringDamper(Vexo_CarControllerV4* car, float damper);
void SetRearSuspensionsSpringDamper(Vexo_CarControllerV4* car, float damper);
void SetDrivetrainMode(Vexo_CarControllerV4* car, WheelType mode);
void SetGearShiftingThreshold(Vexo_CarControllerV4* car, float value);
void SetClutchThreshold(Vexo_CarControllerV4* car, float value);
void SetCounterSteering(Vexo_CarControllerV4* car, bool state);
void SetSteeringLimit(Vexo_CarControllerV4* car, bool state);
void SetNOS(Vexo_CarControllerV4* car, bool state);
void SetTurbo(Vexo_CarControllerV4* car, bool state);
void SetUseExhaustFlame(Vexo_CarControllerV4* car, bool state);
void SetRevLimiter(Vexo_CarControllerV4* car, bool state);
/// 10..400 km/h.
void SetMaximumSpeed(Vexo_CarControllerV4* car, float kmh);
/// 50..50000 N m.
void SetMaximumTorque(Vexo_CarControllerV4* car, float torque);
/// 0..50000 N m.
void SetMaximumBrake(Vexo_CarControllerV4* car, float torque);
void Repair(Vexo_CarControllerV4* car);
void SetESP(Vexo_CarControllerV4* car, bool state);
void SetABS(Vexo_CarControllerV4* car, bool state);
void SetTCS(Vexo_CarControllerV4* car, bool state);
void SetSH(Vexo_CarControllerV4* car, bool state);
/// Also switches the steering helper on.
void SetSHStrength(Vexo_CarControllerV4* car, float strength);
void SetTransmission(Vexo_CarControllerV4* car, bool automatic);

/// Writes the 25 values; not flushed. Needs all four wheels.
void SaveStats(Vexo_CarControllerV4* car);
/// Reads them back; what is missing re-applies the car's own value. Needs all four wheels.
void LoadStats(Vexo_CarControllerV4* car);
/// Gives the car the reference car's set-up, white lights and smoke, and saves it.
void ResetStats(Vexo_CarControllerV4* car, Vexo_CarControllerV4* reference);

/// The store key of one of the 25 values: the car object's name and the suffix, as they have always been written.
std::string Key(const Vexo_CarControllerV4& car, std::string_view suffix);

} // namespace Vexo_Customization_API
} // namespace tolvane
