/*
 * Turns upgrade levels into values on the car controller. Each part remembers the stock value of
 * one field and computes the upgraded value from that, so levels can be applied in any order
 * without adding up. The manager finds or makes the four parts, loads their levels from the
 * loadout, and raises or previews them through SetLevel followed by UpdateStats; only a raise is
 * recorded and saved.
 */
#include "garage/customizer/Vexo_Customizer_UpgradeManager.h"

#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

#include <algorithm>

namespace tolvane {

void Vexo_Customizer_Upgrade::SetLevel(int level) {
    if (level <= MaxLevel) {
        _level = level;
    }
}

// Moves in equal steps from stock to stock * efficiency. With stock 400, efficiency 1.2 and level
// 3 it gives 400 + 80 * 0.6 = 448, and 480 at level 5. The cast to float matters: integer division
// would give 0 for levels 1 to 4. The clamp makes a negative level yield the stock value.
float Vexo_Customizer_Upgrade::ValueAt(float stock, int level) const {
    return stock + (stock * efficiency - stock) * std::clamp(static_cast<float>(level) / MaxLevel, 0.0f, 1.0f);
}

// Finds the car and makes sure the stock value is known. It has to run before anything writes the
// field, so both UpdateStats and Restore start with it; on false neither changes anything.
bool Vexo_Customizer_Upgrade::Capture(Vexo_CarControllerV4*& car) {
    car = CarController();
    if (!car) {
        return false;
    }
    // Read only while unknown, so that applying a level again never scales an upgraded value.
    if (_stock <= 0.0f) {
        _stock = Field(*car);
    }
    return true;
}

void Vexo_Customizer_Upgrade::UpdateStats() {
    if (Vexo_CarControllerV4* car = nullptr; Capture(car)) {
        Field(*car) = ValueAt(_stock, _level);
    }
}

void Vexo_Customizer_Upgrade::Restore() {
    if (Vexo_CarControllerV4* car = nullptr; Capture(car)) {
        _level = 0;
        Field(*car) = _stock;
    }
}

float& Vexo_Customizer_Engine::Field(Vexo_CarControllerV4& car) const {
    return car.maxEngineTorque;
}

float& Vexo_Customizer_Brake::Field(Vexo_CarControllerV4& car) const {
    return car.brakeTorque;
}

float& Vexo_Customizer_Handling::Field(Vexo_CarControllerV4& car) const {
    return car.tractionHelperStrength;
}

float& Vexo_Customizer_Speed::Field(Vexo_CarControllerV4& car) const {
    return car.finalRatio;
}

// Divides by the efficiency instead, so the ratio falls as the level rises. With stock 4.4 and
// efficiency 1.1 the top level gives 4.0, and level 2 gives 4.4 - 0.4 * 0.4 = 4.24.
float Vexo_Customizer_Speed::ValueAt(float stock, int level) const {
    return stock + (stock / efficiency - stock) * std::clamp(static_cast<float>(level) / MaxLevel, 0.0f, 1.0f);
}

template <class T>
T& Vexo_Customizer_UpgradeManager::Part(Ref<T>& cache, std::string_view name) {
    if (!cache) {
        // Inactive objects are searched too, so a switched-off part is reused rather than doubled
        // by a new child. The result is cached for later calls.
        T* found = Object().GetComponentInChildren<T>(Include::Inactive);
        cache = found ? found : &Object().AddChild(std::string(name)).AddComponent<T>();
    }
    return *cache;
}

Vexo_Customizer_Engine& Vexo_Customizer_UpgradeManager::Engine() {
    return Part(_engine, "Engine");
}

Vexo_Customizer_Brake& Vexo_Customizer_UpgradeManager::Brake() {
    return Part(_brake, "Brake");
}

Vexo_Customizer_Handling& Vexo_Customizer_UpgradeManager::Handling() {
    return Part(_handling, "Handling");
}

Vexo_Customizer_Speed& Vexo_Customizer_UpgradeManager::Speed() {
    return Part(_speed, "Speed");
}

void Vexo_Customizer_UpgradeManager::Initialize() {
    Vexo_Customizer* root = ModApplier();
    if (!root) {
        return;
    }
    const Vexo_Customizer_Loadout& loadout = root->GetLoadout();
    // The accessors create parts the car lacks, so all four exist after this loop.
    for (auto [part, level] : {std::pair<Vexo_Customizer_Upgrade*, int>{&Engine(), loadout.engineLevel},
                               {&Brake(), loadout.brakeLevel},
                               {&Handling(), loadout.handlingLevel},
                               {&Speed(), loadout.speedLevel}}) {
        part->SetLevel(level); // a stored level above the top is ignored
        part->Initialize();
    }
}

void Vexo_Customizer_UpgradeManager::Restore() {
    Engine().Restore();
    Brake().Restore();
    Handling().Restore();
    Speed().Restore();
}

void Vexo_Customizer_UpgradeManager::Upgrade(Vexo_Customizer_Upgrade& part) {
    // Checked here because SetLevel would silently ignore level 6, and the unchanged level would
    // still be saved.
    if (part.Level() >= Vexo_Customizer_Upgrade::MaxLevel) {
        return;
    }
    part.SetLevel(part.Level() + 1);
    part.UpdateStats();
    RecordAndSave();
}

void Vexo_Customizer_UpgradeManager::Preview(Vexo_Customizer_Upgrade& part, int level) {
    // Every level a button can reach may be previewed, the top one too.
    if (level <= Vexo_Customizer_Upgrade::MaxLevel) {
        part.SetLevel(level);
        part.UpdateStats();
    }
}

} // namespace tolvane
