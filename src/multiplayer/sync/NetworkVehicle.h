#pragma once

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "multiplayer/sync/RemoteVehicleVisual.h"
#include "multiplayer/sync/VehicleDeadReckoning.h"
#include "services/rooms/RoomWire.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvane {

class MainVehicleBehaviour;
class MinimapMarker;
class NetworkObject;
class PlayerNameplateBehaviour;
class SceneObject;
class Transform;

/// A car of an online room, on the root of the networked car template beside its NetworkObject. With state authority
/// it follows the player's own car and publishes it every network tick; without, it shows a copy of the car, kinematic,
/// drawn each frame where dead reckoning puts it. Authority moves when a player takes another's car.
class NetworkVehicle final : public Component {
public:
    /// Shows other players' driven cars on the minimap; on a child of the networked object, inactive until then.
    Ref<MinimapMarker> minimapMarker;

    // The networked words, in order.
    static constexpr int StaticDataWord = 0; // five words
    static constexpr int DriverWord = 5;
    static constexpr int MotionWord = 6; // three words
    static constexpr int SteerWord = 9;
    static constexpr int StateFlagsWord = 10;
    static constexpr int EngineDamageWord = 11;
    static constexpr int RepairEpochWord = 12;
    static constexpr int OriginalOwnerWord = 13;
    static constexpr int WordCount = 14;

    static constexpr std::uint8_t FlagBrake = 1;
    static constexpr std::uint8_t FlagNitro = 2;
    static constexpr std::uint8_t FlagEngineOn = 4;
    static constexpr std::uint8_t FlagReverse = 8;
    static constexpr std::uint8_t FlagAirborne = 16;
    static constexpr std::uint8_t FlagDrift = 32;

    static constexpr float TeleportDetectDistance = 8.0f; // m in one tick
    static constexpr float FirstPoseWaitSeconds = 2.0f;   // a copy waits that long at most for its car's first pose
    static constexpr float DriverLodInterval = 0.5f;      // s between two looks at the seated driver's distance

    /// Every networked car of the room, in the order they appeared.
    static const std::vector<Ref<NetworkVehicle>>& All();
    static NetworkVehicle* TryGetForCar(const MainVehicleBehaviour& car);

    NetworkObject* Networked() const;
    Ref<MainVehicleBehaviour> Car() const { return _car; }
    bool IsVisualReady() const { return _visualReady; }
    bool IsDriven() const { return Driver() != NoPlayer; }
    bool IsLocallyDriven() const;
    bool IsDrivenByActivePlayer() const;
    bool FollowsLocalCar() const { return _followLocalCar; }
    const VehicleDeadReckoning& DeadReckoningSnapshot() const { return _deadReckoning; }

    VehicleStaticData StaticData() const;
    /// The player who drives it; NoPlayer when nobody does. Written by whoever holds its state authority.
    PlayerId Driver() const;
    void SetDriver(PlayerId driver);
    PlayerId OriginalOwner() const;
    VehicleMotionState Motion() const;
    std::int8_t Steer() const;
    std::uint8_t StateFlags() const;
    std::uint8_t EngineDamage() const;
    std::uint8_t RepairEpoch() const;

    /// The spawn's before-spawn step: the look, and the player who drives and owns it.
    void InitializeBeforeSpawn(const VehicleStaticData& staticData, PlayerId driver);
    /// Follows and publishes the player's own car.
    void BindLocalCar(MainVehicleBehaviour& car);
    /// The next tick tells the others to jump rather than blend.
    void NotifyOwnerTeleport() { _forceTeleportNextTick = true; }
    /// After a granted seat, with state authority: the copy becomes the player's car.
    void TakeOverAsLocal();
    /// With state authority: nobody drives it, and it stands still for its owner.
    void ClearRuntimeStateAsOrphan();
    /// With state authority: the car goes, with its scene car.
    void DespawnAsAbandoned();

    /// A damage ratio as its networked byte; NaN is 0.
    static std::uint8_t QuantizeDamage(float ratio);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    void OnSpawned();
    void OnDespawned();
    void OnTick(std::uint32_t tick);
    void OnWordChanged(int word);
    void OnStateAuthorityChanged();
    Task<> SetUpProxyAsync();
    static void StripProxyOnlyComponents(MainVehicleBehaviour& car);
    bool StepDeadReckoning();
    float ComputeSignedSpeedKmh(bool deadReckoned) const;
    void SetRepairPublishing(bool on);
    void OnLocalCarRepaired();
    void RefreshPresentation();
    void RefreshMinimapMarker();
    void RefreshDebugNames();
    void UpdateDriverLod();
    void DetachCar();
    void Unregister();

    Ref<MainVehicleBehaviour> _car;
    Ref<SceneObject> _proxyHolder;
    Ref<Transform> _visualRoot;
    Ref<PlayerNameplateBehaviour> _nameplate;
    bool _followLocalCar = false;
    bool _visualReady = false;
    bool _destroyCarOnDespawn = false;
    bool _forceTeleportNextTick = false;
    bool _registered = false;
    bool _settingUp = false;
    bool _presentationDirty = false;
    bool _reckoning = true; // the copy is drawn by dead reckoning, not at the pose as it arrives
    float _nextDriverLodTime = 0.0f;
    std::string _carBaseName;
    std::string _appliedNameKey;
    std::string _composedDriverName;
    Vec3 _lastOwnerPosition{0.0f};
    VehicleDeadReckoning _deadReckoning;
    std::shared_ptr<RemoteVehicleVisual> _visual; // shared only so that the template copies; each copy makes its own
};

} // namespace tolvane
