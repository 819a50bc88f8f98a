#pragma once

#include "vehicles/physics/Vexo_Core.h"

namespace tolvane {

class Vexo_Camera;
class Vexo_ShowroomCamera;
class Vexo_UI_DashboardDisplay;

/// The package's showroom switch: holds the car being customized, and gives the player the car and the driving camera
/// back when customizing ends.
class Vexo_CustomizationDemo final : public Vexo_Core {
public:
    Ref<Vexo_CarControllerV4> vehicle;
    Ref<Vexo_ShowroomCamera> showroomCamera;
    Ref<Vexo_Camera> VexoCamera;
    Ref<Vexo_UI_DashboardDisplay> VexoCanvas;
    Ref<Transform> location;

    /// The first active one of the scene, kept.
    static Vexo_CustomizationDemo* Instance();

    void EnableCustomization(Vexo_CarControllerV4& car) { vehicle = &car; }
    /// Nothing without a car.
    void DisableCustomization();
};

/// A zone that hands a car that drives in to the showroom switch, and re-arms once that car is 20 m away.
class Vexo_CustomizationTrigger final : public Vexo_Core {
public:
    static constexpr float RearmDistance = 20.0f; // m

    Ref<SceneObject> trigger; // shown while armed
    Ref<Vexo_CarControllerV4> vehicle;

private:
    void OnTriggerEnter(Collider& other) override;
    void OnFrame() override;
};

} // namespace tolvane
