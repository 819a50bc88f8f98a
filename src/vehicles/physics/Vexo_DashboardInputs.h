#pragma once

#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

/// What a dashboard shows of a car, read each frame while the player drives it; otherwise the values stand still.
/// It also turns the needles and switches the gauges that it is given, all of which are optional.
class Vexo_DashboardInputs final : public Vexo_Core {
public:
    Ref<Vexo_CarControllerV4> vehicle;
    bool autoAssignVehicle = true; // follow the registry's player car

    Ref<SceneObject> RPMNeedle, KMHNeedle, turboNeedle, NoSNeedle, heatNeedle, fuelNeedle;
    Ref<SceneObject> turboGauge, NOSGauge, heatGauge, fuelGauge; // shown when the car has the equipment

    float RPM = 0.0f;
    float KMH = 0.0f; // unrounded, and in km/h whatever the units of the settings
    int direction = 1;
    float Gear = 0.0f; // 0 is first
    bool changingGear = false;
    bool NGear = false;
    bool ABS = false;
    bool ESP = false;
    bool Park = false;
    bool Headlights = false;
    IndicatorsOn indicators = IndicatorsOn::Off;

private:
    void OnFrame() override;

    void ReadValues(const Vexo_CarControllerV4& car);
    void ShowGauges(const Vexo_CarControllerV4& car);
};

} // namespace tolvane
