#pragma once

#include "engine/math/Color.h"
#include "vehicles/physics/Vexo_Singleton.h"

namespace tolvane {

class Vexo_Customizer;

/// Passes the package canvas's buttons on to the customizer of the player's car, which it follows while it is enabled.
class Vexo_CustomizationManager final : public Vexo_Singleton<Vexo_CustomizationManager> {
public:
    Ref<Vexo_Customizer> vehicle;

    void SetTarget(Vexo_Customizer* customizer) { vehicle = customizer; }

    /// The body, and the spoilers too when their manager says so.
    void Paint(const Color& color);
    void ChangeWheels(int index);
    void UpgradeEngine();
    void UpgradeSpeed();
    void UpgradeHandling();
    void UpgradeBrake();
    void Spoiler(int index);
    void Siren(int index);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void FollowPlayer();
};

} // namespace tolvane
