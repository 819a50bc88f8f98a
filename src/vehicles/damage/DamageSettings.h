#pragma once

#include "foundation/singletons/SingletonSettingsAsset.h"

#include <memory>

namespace tolvane {

/// How collisions wear the engine, a built-in settings asset.
struct EngineDamageSettings : SingletonSettingsAsset<EngineDamageSettings> {
    float criticalHealth = 5.0f;               // at or below it (within 0.001) the car can't move
    float halfDamagedHealth = 20.0f;           // below it the throttle is capped and the engine sputters
    float halfDamagedGasFactor = 0.5f;         // that cap, 0..1
    float maxEngineDamagePerHit = 7.0f;        // health points of a blow of full strength
    float engineDamageCooldownSeconds = 1.0f;  // game time between two blows that cost health
    float criticalEngineRestartHealth = 30.0f; // given back at launch to cars at or below `halfDamagedHealth`

    float CriticalHealth() const { return criticalHealth; }
    float HalfDamagedHealth() const { return halfDamagedHealth; }
    float HalfDamagedGasFactor() const { return halfDamagedGasFactor; }
    float MaxEngineDamagePerHit() const { return maxEngineDamagePerHit; }
    float EngineDamageCooldownSeconds() const { return engineDamageCooldownSeconds; }
    float CriticalEngineRestartHealth() const { return criticalEngineRestartHealth; }

    /// The asset, or the defaults when there is none (logged once).
    static const EngineDamageSettings& Active();

private:
    static inline GameStatic<std::shared_ptr<EngineDamageSettings>> _fallback;
};

/// How often collisions scrape the paint, a built-in settings asset.
struct VisualDamageSettings : SingletonSettingsAsset<VisualDamageSettings> {
    float visualDamageCooldownSeconds = 0.25f; // game time between two paint passes

    float VisualDamageCooldownSeconds() const { return visualDamageCooldownSeconds; }

    /// The asset, or the defaults when there is none (logged once).
    static const VisualDamageSettings& Active();

private:
    static inline GameStatic<std::shared_ptr<VisualDamageSettings>> _fallback;
};

} // namespace tolvane
