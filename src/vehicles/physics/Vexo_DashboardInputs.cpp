/*
 * Each frame this picks the car to follow, copies its state into public fields, then switches the
 * gauges and turns the needles. The needles take their angles straight from the car, not from the
 * copied fields, so neither step depends on the other.
 */
#include "vehicles/physics/Vexo_DashboardInputs.h"

#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_SceneManager.h"
#include "vehicles/physics/Vexo_Settings.h"

namespace tolvane {
namespace {

constexpr float FullSweep = 270.0f; // degrees

void Show(const Ref<SceneObject>& gauge, bool shown) {
    if (gauge) {
        gauge->SetActive(shown);
    }
}

// Sets an absolute angle about z, negated because positive z turns anticlockwise; x and y keep
// their present tilt.
void Turn(const Ref<SceneObject>& needle, float clockwise) {
    if (needle) {
        const Vec3 angles = needle->GetTransform().LocalEulerAngles();
        needle->GetTransform().SetLocalEulerAngles({angles.x, angles.y, -clockwise});
    }
}

} // namespace

void Vexo_DashboardInputs::OnFrame() {
    if (autoAssignVehicle) {
        const Vexo_SceneManager* registry = Vexo_SceneManager::Instance();
        // Overwrites a hand-set vehicle every frame, with null when there is no registry.
        vehicle = registry ? registry->activePlayerVehicle : nullptr;
    }
    // Also while the game holds the car, as through an event's countdown: what was read as it let go would stand
    // on the speedometer of a car at rest.
    if (vehicle && !vehicle->externalController) {
        ReadValues(*vehicle);
        ShowGauges(*vehicle);
    }
}

void Vexo_DashboardInputs::ReadValues(const Vexo_CarControllerV4& car) {
    RPM = car.engineRPM;
    KMH = car.speed;
    direction = car.direction;
    Gear = static_cast<float>(car.currentGear);
    changingGear = car.changingGear;
    NGear = car.NGear;
    ABS = car.ABSAct;
    ESP = car.ESPAct;
    Park = car.handbrakeInput > 0.1f;
    Headlights = car.lowBeamHeadLightsOn || car.highBeamHeadLightsOn;
    indicators = car.indicatorsOn;
}

void Vexo_DashboardInputs::ShowGauges(const Vexo_CarControllerV4& car) {
    Show(NOSGauge, car.useNOS);
    Show(turboGauge, car.useTurbo);
    Show(heatGauge, car.useEngineHeat);
    Show(fuelGauge, car.useFuelConsumption);

    // One degree per 50 rpm: 6000 rpm gives 120 degrees, and the needle stops at 180 from 9000
    // rpm.
    Turn(RPMNeedle, math::Clamp(car.engineRPM / 50.0f, 0.0f, 180.0f));
    // One degree per displayed unit, unclamped: 100 km/h gives 100 degrees, or 62 in MPH.
    Turn(KMHNeedle, Settings().units == Vexo_Settings::Units::MPH ? car.speed * 0.62f : car.speed);
    Turn(turboNeedle, car.turboBoost / 30.0f * FullSweep);
    Turn(NoSNeedle, car.NoS / 100.0f * FullSweep);
    Turn(heatNeedle, car.engineHeat / 110.0f * FullSweep);
    // A zero capacity would divide by zero, so the needle rests at 0; half a tank gives 135
    // degrees.
    Turn(fuelNeedle, car.fuelTankCapacity != 0.0f ? car.fuelTank / car.fuelTankCapacity * FullSweep : 0.0f);
}

} // namespace tolvane
