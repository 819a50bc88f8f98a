#pragma once

#include "engine/core/Event.h"
#include "vehicles/behaviours/VehicleBehaviourBase.h"
#include "vehicles/behaviours/VehicleID.h"

#include <limits>

namespace tolvane {

/// Turns the car's collisions into engine wear, which the rest of the game reads as engine health from 100 down to 0,
/// keeps it in the save, and repairs the car on request. At or below the critical health the car can't drive.
class VehicleDamageReceiver final : public VehicleBehaviourBase {
public:
    static constexpr float MaxHealth = 100.0f;
    static constexpr float CriticalHealthPoints = 5.0f;
    static constexpr float MaxEngineDamagePerHit = 7.0f;       // health points, for a blow at `maxImpact`
    static constexpr float EngineDamageCooldownSeconds = 1.0f; // game time between two blows that cost health

    float maxImpact = 25.0f; // m/s, a blow of full strength
    float minImpact = 3.0f;  // m/s, slower ones are ignored

    Event<float> OnHealthChanged; // the new health
    Event<> OnHit;
    Event<> OnBecameCritical;
    Event<> OnRepaired;

    float EngineHealth() const { return (1.0f - _damageRatio) * MaxHealth; }
    float DamageRatio() const { return _damageRatio; }
    float CriticalHealth() const { return CriticalHealthPoints; }
    bool IsImmovable() const { return EngineHealth() <= CriticalHealth() + 0.001f; }

    /// A blow of that strength, 0..1, as a collision would deal it.
    void ApplyEngineDamage(float amount);
    /// Mends the engine and the body, and saves that.
    void ResetAllDamage();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void OnCollisionEnter(const Collision& collision) override;

    void PersistEngineDamageIfDirty();

    VehicleID _vehicleId = VehicleID::None;
    float _damageRatio = 0.0f;
    float _lastEngineDamageTime = -std::numeric_limits<float>::infinity();
    bool _engineDamageDirty = false;
};

} // namespace tolvane
