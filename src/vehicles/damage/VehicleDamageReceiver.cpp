#include "vehicles/damage/VehicleDamageReceiver.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "shell/save/SaveManager.h"
#include "shell/settings/GameHaptics.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

void VehicleDamageReceiver::ApplyEngineDamage(float amount) {
    const bool wasImmovable = IsImmovable();
    _damageRatio = math::Clamp01(_damageRatio + MaxEngineDamagePerHit * math::Clamp01(amount) / MaxHealth);
    _engineDamageDirty = true;
    OnHealthChanged.Invoke(EngineHealth());
    OnHit.Invoke();
    GameHaptics::PlayCrash();
    if (!wasImmovable && IsImmovable()) {
        OnBecameCritical.Invoke();
    }
}

void VehicleDamageReceiver::ResetAllDamage() {
    _damageRatio = 0.0f;
    _engineDamageDirty = false;
    _lastEngineDamageTime = -std::numeric_limits<float>::infinity();
    if (_vehicleId != VehicleID::None) {
        SaveManager::SetVehicleEngineDamage(_vehicleId, 0.0f);
        SaveManager::Save();
    }
    if (mainVehicleBehaviour && mainVehicleBehaviour->vehicleController) {
        mainVehicleBehaviour->vehicleController->Repair();
    }
    OnHealthChanged.Invoke(MaxHealth);
    OnRepaired.Invoke();
}

void VehicleDamageReceiver::OnCreate() {
    _vehicleId = mainVehicleBehaviour ? mainVehicleBehaviour->vehicleID : VehicleID::None;
    if (_vehicleId != VehicleID::None) {
        _damageRatio = math::Clamp01(SaveManager::GetVehicleEngineDamage(_vehicleId));
    }
}

void VehicleDamageReceiver::OnStart() {
    OnHealthChanged.Invoke(EngineHealth());
    if (IsImmovable()) {
        OnBecameCritical.Invoke();
    }
}

void VehicleDamageReceiver::OnCollisionEnter(const Collision& collision) {
    const float speed = glm::length(collision.relativeVelocity);
    if (!IsEnabled() || speed < minImpact) {
        return;
    }
    const float now = Time::Now();
    if (now - _lastEngineDamageTime >= EngineDamageCooldownSeconds) {
        ApplyEngineDamage(maxImpact > 0.0f ? speed / maxImpact : 1.0f);
        _lastEngineDamageTime = now;
    }
}

void VehicleDamageReceiver::OnDisable() {
    PersistEngineDamageIfDirty();
}

void VehicleDamageReceiver::OnPause(bool paused) {
    if (paused) {
        PersistEngineDamageIfDirty();
    }
}

void VehicleDamageReceiver::OnQuit() {
    PersistEngineDamageIfDirty();
}

void VehicleDamageReceiver::PersistEngineDamageIfDirty() {
    if (!_engineDamageDirty || _vehicleId == VehicleID::None) {
        return;
    }
    _engineDamageDirty = false;
    SaveManager::SetVehicleEngineDamage(_vehicleId, _damageRatio);
    SaveManager::Save();
}

} // namespace tolvane
