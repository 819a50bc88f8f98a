#pragma once

#include "engine/scene/Component.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "services/rooms/RoomWire.h"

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
    PlayerId Driver() const { return _driver; }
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
    PlayerId _driver = NoPlayer;
    PlayerId _originalOwner = NoPlayer;
};

} // namespace tolvane
