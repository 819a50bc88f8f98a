/*
 * Turns a car's collisions into vertex paint and engine wear, and decides when each is shown and
 * stored. Creation gathers the painters, builds the file object around them and reads the saved
 * wear; start announces that wear and begins the file load. A blow changes painter data at once,
 * while the colours reach the meshes in the late frame. Wear is only flagged as dirty and is
 * written by the file object's before-save callback or by a flush, such as on pause, quit or
 * disabling. Network mode lets go of painters and file and keeps wear out of the save.
 */
#include "vehicles/damage/VehicleDamageReceiver.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/scene/SceneObject.h"
#include "shell/save/SaveManager.h"
#include "shell/settings/GameHaptics.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/damage/DamageSettings.h"
#include "vehicles/damage/VehicleDamagePersistence.h"
#include "vehicles/damage/VertexDamagePainter.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

#include <algorithm>

namespace tolvane {

namespace {

template <class T>
std::vector<Ref<T>> RefsTo(const std::vector<T*>& found) {
    return {found.begin(), found.end()};
}

// Limits the contacts that are looked at, while MaxPaintedContacts limits those that are painted:
// of 40 contacts the first 16 are tested for spacing and at most 8 are kept.
constexpr int MaxReadContacts = 16;

} // namespace

float VehicleDamageReceiver::CriticalHealth() const {
    return EngineDamageSettings::Active().CriticalHealth();
}

float VehicleDamageReceiver::ImpairedHealth() const {
    return EngineDamageSettings::Active().HalfDamagedHealth();
}

void VehicleDamageReceiver::OnCreate() {
    const std::vector<VehicleDamageReceiver*> receivers = Object().GetComponents<VehicleDamageReceiver>();
    // The first receiver in the component list stays active. The flag is needed besides the
    // disabled state because OnStart and ResetAllDamage test the flag alone.
    if (receivers.size() > 1 && receivers.front() != this) {
        _isDuplicate = true;
        SetEnabled(false);
        Log::Error("[VehicleDamageReceiver] Duplicate receiver on '" + Object().Name() +
                   "'. This one has disabled itself; remove the extra VehicleDamageReceiver component from the car's "
                   "template.");
        return;
    }
    _vehicleId = mainVehicleBehaviour ? mainVehicleBehaviour->vehicleID : VehicleID::None;
    // When ConfigureForNetworkProxy ran before creation, set-up ends here: there is no file
    // object, and the saved wear is not read over a ratio that the network may already have set.
    if (_networkMode) {
        painters.clear();
        return;
    }
    // This has to come before Create, which takes the painter list by value and would otherwise be
    // handed an empty one.
    if (painters.empty()) {
        painters = RefsTo(Object().GetComponentsInChildren<VertexDamagePainter>(Include::Inactive));
    }
    _persistence = VehicleDamagePersistence::Create(
        _vehicleId, this, painters, mainVehicleBehaviour ? mainVehicleBehaviour->vehicleController.Get() : nullptr);
    if (_persistence) {
        // The file object is shared with its tasks and may outlive the car, hence the checked Ref.
        // The callback saves the wear alone; PersistEngineDamageIfDirty would call back into the
        // file object in the middle of its own save.
        _persistence->SetBeforeSave([receiver = Ref<VehicleDamageReceiver>(this)] {
            if (receiver) {
                receiver->SaveEngineDamageIfDirty();
            }
        });
    }
    if (_vehicleId != VehicleID::None) {
        _damageRatio = std::clamp(SaveManager::GetVehicleEngineDamage(_vehicleId), 0.0f, 1.0f);
    }
}

void VehicleDamageReceiver::OnStart() {
    if (_isDuplicate) {
        return;
    }
    // Listeners learn the saved health without a hit. A car loaded as critical must be announced
    // here, since ApplyEngineDamage raises OnBecameCritical only when the limit is crossed.
    OnHealthChanged.Invoke(EngineHealth());
    if (IsImmovable()) {
        OnBecameCritical.Invoke();
    }
    if (_persistence) {
        _persistence->LoadAndApplyAsync(Lifetime()).Forget();
    }
}

void VehicleDamageReceiver::OnCollisionEnter(const Collision& collision) {
    if (_isDuplicate || !IsEnabled()) {
        return;
    }
    const float speed = glm::length(collision.relativeVelocity);
    // Written as a negated comparison so that a NaN speed is rejected too, before it can reach the
    // damage ratio.
    if (!(speed >= minImpact)) {
        return;
    }
    // With maxImpact at 25, a blow of 10 m/s gives 0.4 and anything from 25 m/s up gives 1.
    const float amount = std::clamp(speed / maxImpact, 0.0f, 1.0f);
    const float now = Time::Now();
    // Paint and wear have separate cool-downs, so a blow may do one without the other. Both times
    // start at minus infinity, which lets the first blow through.
    if (now - _lastVisualDamageTime >= VisualDamageSettings::Active().VisualDamageCooldownSeconds()) {
        PaintVisualDamage(collision, amount);
        _lastVisualDamageTime = now;
    }
    if (_persistence) {
        _persistence->NotifyDamaged();
    }
    if (now - _lastEngineDamageTime >= EngineDamageSettings::Active().EngineDamageCooldownSeconds()) {
        ApplyEngineDamage(amount);
        _lastEngineDamageTime = now;
    }
}

// Thins the contacts greedily: a point is kept when it is at least MinContactSpacing from the
// points kept so far. For contacts at 0, 0.1 and 0.3 m along a line, the second is dropped and the
// third stays, as dropped points don't count. Without this, neighbouring contacts would stack up
// on a painter that accumulates.
void VehicleDamageReceiver::PaintVisualDamage(const Collision& collision, float amount) {
    const auto contacts = collision.contacts.first(std::min<std::size_t>(collision.contacts.size(), MaxReadContacts));
    int accepted = 0;
    for (const ContactPoint& contact : contacts) {
        if (accepted == MaxPaintedContacts) {
            break;
        }
        const auto isClose = [&](const Vec3& point) { return glm::distance(point, contact.point) < MinContactSpacing; };
        if (std::any_of(_paintPoints.begin(), _paintPoints.begin() + accepted, isClose)) {
            continue;
        }
        _paintPoints[accepted++] = contact.point;
    }
    for (int i = 0; i < accepted; ++i) {
        for (const Ref<VertexDamagePainter>& painter : painters) {
            if (painter) {
                painter->ApplyDamage(_paintPoints[i], amount);
            }
        }
    }
    _flushPending = true;
}

void VehicleDamageReceiver::ApplyEngineDamage(float amount) {
    const bool wasImmovable = IsImmovable();
    // The setting is in health points, hence the division: 20 points per hit at an amount of 0.4
    // adds 0.08 to the ratio, or 8 points of health lost.
    _damageRatio = std::clamp(
        _damageRatio + EngineDamageSettings::Active().MaxEngineDamagePerHit() * amount / MaxHealth, 0.0f, 1.0f);
    _engineDamageDirty = true;
    OnHealthChanged.Invoke(EngineHealth());
    OnHit.Invoke();
    GameHaptics::PlayCrash();
    if (!wasImmovable && IsImmovable()) {
        OnBecameCritical.Invoke();
    }
}

void VehicleDamageReceiver::OnLateFrame() {
    // Taking and clearing the flag together means that several blows in one frame cost one colour
    // upload per changed painter.
    if (!std::exchange(_flushPending, false)) {
        return;
    }
    for (const Ref<VertexDamagePainter>& painter : painters) {
        if (painter && painter->HasPendingChanges()) {
            painter->FlushColors();
        }
    }
}

void VehicleDamageReceiver::ResetAllDamage() {
    if (_isDuplicate) {
        return;
    }
    for (const Ref<VertexDamagePainter>& painter : painters) {
        if (painter) {
            painter->ResetDamage();
        }
    }
    _damageRatio = 0.0f;
    _engineDamageDirty = false;
    // Forgetting the cool-downs lets the first blow after a repair count immediately.
    _lastEngineDamageTime = -std::numeric_limits<float>::infinity();
    _lastVisualDamageTime = -std::numeric_limits<float>::infinity();
    if (_vehicleId != VehicleID::None && !_networkMode) {
        SaveManager::SetVehicleEngineDamage(_vehicleId, 0.0f);
        SaveManager::Save();
    }
    if (_persistence) {
        _persistence->OnRepaired();
    }
    if (mainVehicleBehaviour && mainVehicleBehaviour->vehicleController) {
        Vexo_CarControllerV4& controller = *mainVehicleBehaviour->vehicleController;
        controller.Repair();
        // A controller that is inactive or disabled gets a repair step called directly, rather
        // than relying on its own updates.
        if (!controller.IsActiveAndEnabled()) {
            controller.damage.UpdateRepair();
        }
    }
    OnHealthChanged.Invoke(MaxHealth);
    OnRepaired.Invoke();
}

void VehicleDamageReceiver::ConfigureForNetworkProxy() {
    // The flush must come before the flag is set and the file object released, because
    // SaveEngineDamageIfDirty writes nothing in network mode. A second call skips it.
    if (!_networkMode) {
        PersistEngineDamageIfDirty();
    }
    _networkMode = true;
    painters.clear();
    _persistence = nullptr;
}

// Leaves the dirty flag alone and raises no OnHit, so a remote update is neither saved nor felt as
// a blow. The ratio may also fall here.
void VehicleDamageReceiver::SetEngineDamageFromNetwork(float damageRatio01) {
    const bool wasImmovable = IsImmovable();
    _damageRatio = std::clamp(damageRatio01, 0.0f, 1.0f);
    OnHealthChanged.Invoke(EngineHealth());
    if (!wasImmovable && IsImmovable()) {
        OnBecameCritical.Invoke();
    }
}

void VehicleDamageReceiver::SaveAllDamage() {
    PersistEngineDamageIfDirty();
}

// The flush can run the before-save callback, which stores the wear and clears its flag; the
// second call then does nothing. It is still needed when wear is dirty and the file object is
// absent or has nothing pending.
void VehicleDamageReceiver::PersistEngineDamageIfDirty() {
    if (_persistence) {
        _persistence->FlushIfDirty();
    }
    SaveEngineDamageIfDirty();
}

void VehicleDamageReceiver::SaveEngineDamageIfDirty() {
    if (_engineDamageDirty && _vehicleId != VehicleID::None && !_networkMode) {
        _engineDamageDirty = false;
        SaveManager::SetVehicleEngineDamage(_vehicleId, _damageRatio);
        SaveManager::Save();
    }
}

void VehicleDamageReceiver::OnDisable() {
    PersistEngineDamageIfDirty();
}

void VehicleDamageReceiver::OnDestroy() {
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

bool VehicleDamageReceiver::HasPersistedEngineDamage(VehicleID id) {
    return id != VehicleID::None && SaveManager::GetVehicleEngineDamage(id) > 0.0f;
}

float VehicleDamageReceiver::PersistedEngineHealth(VehicleID id) {
    return (1.0f - SaveManager::GetVehicleEngineDamage(id)) * MaxHealth;
}

// Clears the stored wear only: a live receiver keeps its ratio, and the car's damage file stays.
void VehicleDamageReceiver::ClearPersistedEngineDamage(VehicleID id) {
    if (id == VehicleID::None) {
        return;
    }
    SaveManager::SetVehicleEngineDamage(id, 0.0f);
    SaveManager::Save();
}

void VehicleDamageReceiver::RestoreEngineHealthOnLaunch() {
    const EngineDamageSettings& settings = EngineDamageSettings::Active();
    // Turns a restart health in points into a damage ratio: 30 points become 0.7.
    const float restoreRatio =
        std::clamp(1.0f - std::clamp(settings.CriticalEngineRestartHealth(), 0.0f, 100.0f) / 100.0f, 0.0f, 1.0f);
    bool changed = false;
    for (const VehicleSaveData& record : SaveManager::GetVehicleList().vehicles) {
        if (record.id == VehicleID::None || !(record.engineDamage > 0.0f)) {
            continue;
        }
        const float damage = std::min(record.engineDamage, 1.0f);
        // Wear is only ever lowered, and only for cars at or below the impaired health. With a
        // restart health of 30 and an impaired health of 50, a saved 0.9 becomes 0.7, while 0.6
        // stays because that car already has 40 points.
        if (damage > restoreRatio && (1.0f - damage) * MaxHealth <= settings.HalfDamagedHealth()) {
            SaveManager::SetVehicleEngineDamage(record.id, restoreRatio);
            changed = true;
        }
    }
    if (changed) {
        SaveManager::Save();
    }
}

} // namespace tolvane
