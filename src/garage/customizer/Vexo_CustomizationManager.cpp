/*
 * Passes paint, wheel, upgrade, spoiler and siren requests to the matching manager on the player's
 * car. FollowPlayer picks that car on creation, on start, and on every vehicle change while this
 * component is enabled. A request does nothing when there is no car or the car lacks the manager
 * concerned.
 */
#include "garage/customizer/Vexo_CustomizationManager.h"

#include "garage/customizer/Vexo_Customizer.h"
#include "garage/customizer/Vexo_Customizer_PaintManager.h"
#include "garage/customizer/Vexo_Customizer_SirenManager.h"
#include "garage/customizer/Vexo_Customizer_SpoilerManager.h"
#include "garage/customizer/Vexo_Customizer_UpgradeManager.h"
#include "garage/customizer/Vexo_Customizer_WheelManager.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Events.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {

void Vexo_CustomizationManager::OnCreate() {
    BecomeInstance();
    FollowPlayer();
}

void Vexo_CustomizationManager::OnEnable() {
    // Removing first keeps a single subscription even if one is already registered, so
    // FollowPlayer runs once per change.
    Vexo_Events::OnVehicleChanged.Remove(this);
    Vexo_Events::OnVehicleChanged.Add(this, [this] { FollowPlayer(); });
}

void Vexo_CustomizationManager::OnStart() {
    FollowPlayer();
}

void Vexo_CustomizationManager::OnDisable() {
    Vexo_Events::OnVehicleChanged.Remove(this);
}

// Without a scene manager or an active player vehicle the previous car is kept, not cleared.
void Vexo_CustomizationManager::FollowPlayer() {
    if (Vexo_SceneManager* scene = Vexo_SceneManager::Exist() ? Vexo_SceneManager::Instance() : nullptr;
        scene && scene->activePlayerVehicle) {
        vehicle = scene->activePlayerVehicle->Customizer;
    }
}

void Vexo_CustomizationManager::Paint(const Color& color) {
    // The car is tested before its manager is asked for; the methods below use the same pattern.
    Vexo_Customizer_PaintManager* paint = vehicle ? vehicle->PaintManager() : nullptr;
    if (!paint) {
        return;
    }
    paint->Paint(color);
    // Spoilers follow the body colour only if their manager opts in through paintSpoilers, and a
    // car without a paint manager never gets this far.
    if (Vexo_Customizer_SpoilerManager* spoilers = vehicle->SpoilerManager(); spoilers && spoilers->paintSpoilers) {
        spoilers->Paint(color);
    }
}

void Vexo_CustomizationManager::ChangeWheels(int index) {
    if (Vexo_Customizer_WheelManager* wheels = vehicle ? vehicle->WheelManager() : nullptr) {
        wheels->UpdateWheel(index);
    }
}

void Vexo_CustomizationManager::UpgradeEngine() {
    if (Vexo_Customizer_UpgradeManager* upgrades = vehicle ? vehicle->UpgradeManager() : nullptr) {
        upgrades->UpgradeEngine();
    }
}

void Vexo_CustomizationManager::UpgradeSpeed() {
    if (Vexo_Customizer_UpgradeManager* upgrades = vehicle ? vehicle->UpgradeManager() : nullptr) {
        upgrades->UpgradeSpeed();
    }
}

void Vexo_CustomizationManager::UpgradeHandling() {
    if (Vexo_Customizer_UpgradeManager* upgrades = vehicle ? vehicle->UpgradeManager() : nullptr) {
        upgrades->UpgradeHandling();
    }
}

void Vexo_CustomizationManager::UpgradeBrake() {
    if (Vexo_Customizer_UpgradeManager* upgrades = vehicle ? vehicle->UpgradeManager() : nullptr) {
        upgrades->UpgradeBrake();
    }
}

void Vexo_CustomizationManager::Spoiler(int index) {
    if (Vexo_Customizer_SpoilerManager* spoilers = vehicle ? vehicle->SpoilerManager() : nullptr) {
        spoilers->Upgrade(index);
    }
}

void Vexo_CustomizationManager::Siren(int index) {
    if (Vexo_Customizer_SirenManager* sirens = vehicle ? vehicle->SirenManager() : nullptr) {
        sirens->Upgrade(index);
    }
}

} // namespace tolvane
