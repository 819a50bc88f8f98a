#pragma once

#include "engine/core/Event.h"
#include "engine/core/Transient.h"
#include "engine/math/Math.h"
#include "vehicles/behaviours/VehicleBehaviourBase.h"
#include "vehicles/behaviours/VehicleID.h"

#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace tolvane {

class VehicleDamagePersistence;
class VertexDamagePainter;

/// Turns the car's collisions into scraped paint on its painters, a save of its damage file, and engine wear, which
/// the rest of the game reads as engine health from 100 down to 0. It keeps the wear in the save, repairs the car on
/// request and, on other players' cars, takes the wear from the network instead. At or below the critical health the
/// car can't drive.
class VehicleDamageReceiver final : public VehicleBehaviourBase {
public:
    static constexpr float MaxHealth = 100.0f;
    static constexpr float MinContactSpacing = 0.25f; // m between two painted contacts of one blow
    static constexpr int MaxPaintedContacts = 8;

    float maxImpact = 25.0f; // m/s, a blow of full strength
    float minImpact = 3.0f;  // m/s, slower ones are ignored
    /// Filled at set-up with every painter on and below the car when left empty.
    std::vector<Ref<VertexDamagePainter>> painters;

    Event<float> OnHealthChanged; // the new health
    Event<> OnHit;
    Event<> OnBecameCritical;
    Event<> OnRepaired;

    float EngineHealth() const { return (1.0f - _damageRatio) * MaxHealth; }
    float DamageRatio() const { return _damageRatio; }
    float CriticalHealth() const;
    float ImpairedHealth() const;
    bool IsImmovable() const { return EngineHealth() <= CriticalHealth() + 0.001f; }

    /// A blow of that strength, 0..1, to the engine, as a collision outside the cool-down deals it.
    void ApplyEngineDamage(float amount);
    /// Mends paint, dents, parts and engine, and forgets the saved damage.
    void ResetAllDamage();
    /// On another player's car: no painters, no file, the wear comes from the network. On the player's own car that
    /// someone else has taken, what its save is owed is written first, and then it lets go of its file.
    void ConfigureForNetworkProxy();
    void SetEngineDamageFromNetwork(float damageRatio01);
    /// Writes the damage file and the engine wear now.
    void SaveAllDamage();

    /// The car's file, for tests and tools; null in network mode, for a duplicate and before set-up.
    VehicleDamagePersistence* Persistence() const { return _persistence.get(); }

    // For the garage.
    static bool HasPersistedEngineDamage(VehicleID id);
    static float PersistedEngineHealth(VehicleID id);
    static void ClearPersistedEngineDamage(VehicleID id);
    /// Once a launch, before the first scene: a car saved at or below the impaired health starts with some back.
    static void RestoreEngineHealthOnLaunch();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void OnCollisionEnter(const Collision& collision) override;

    void PaintVisualDamage(const Collision& collision, float amount);
    void PersistEngineDamageIfDirty();
    void SaveEngineDamageIfDirty();

    std::array<Vec3, MaxPaintedContacts> _paintPoints{};
    bool _flushPending = false;
    bool _isDuplicate = false;
    float _lastEngineDamageTime = -std::numeric_limits<float>::infinity();
    float _lastVisualDamageTime = -std::numeric_limits<float>::infinity();
    float _damageRatio = 0.0f;
    Transient<std::shared_ptr<VehicleDamagePersistence>> _persistence;
    VehicleID _vehicleId = VehicleID::None;
    bool _engineDamageDirty = false;
    bool _networkMode = false;
};

} // namespace tolvane
