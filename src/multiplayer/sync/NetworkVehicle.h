#pragma once

#include "engine/scene/Component.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "services/rooms/RoomWire.h"

#include "engine/core/Ref.h"

#include <vector>

namespace tolvane {

class MainVehicleBehaviour;
class NetworkObject;

/// A car of an online room, on the root of the networked car template beside its NetworkObject.
class NetworkVehicle final : public Component {
public:
    /// Every networked car of the room, in the order they appeared.
    static const std::vector<Ref<NetworkVehicle>>& All();

    NetworkObject* Networked() const;
    static constexpr int WordCount = 14;
    static constexpr int DriverWord = 5;

    /// The player who drives it; NoPlayer when nobody does. Written by whoever holds its state authority.
    PlayerId Driver() const;
    void SetDriver(PlayerId driver);
    /// The car this object drives: the player's own, or the copy of another player's.
    Ref<MainVehicleBehaviour> Car() const { return _car; }
    bool IsVisualReady() const { return _visualReady; }
    /// After a granted seat, with state authority: the copy becomes the player's car.
    void TakeOverAsLocal();
    PlayerId OriginalOwner() const { return _originalOwner; }
    bool IsDrivenByActivePlayer() const;

    /// The spawn's before-spawn step: the look, and the player who drives and owns it.
    void InitializeBeforeSpawn(const VehicleStaticData& staticData, PlayerId driver);
    /// Follows and publishes the player's own car.
    void BindLocalCar(MainVehicleBehaviour& car);
    /// With state authority: nobody drives it, and it stands still for its owner.
    void ClearRuntimeStateAsOrphan();
    /// With state authority: the car goes, with its scene car.
    void DespawnAsAbandoned();

private:
    Ref<MainVehicleBehaviour> _car;
    bool _visualReady = false;
    PlayerId _driver = NoPlayer;
    PlayerId _originalOwner = NoPlayer;
};

} // namespace tolvane
