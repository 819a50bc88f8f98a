#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "services/rooms/RoomWire.h"

#include <array>
#include <cstdint>
#include <string>

namespace tolvane {

/// The player of an online room, on the root of the networked avatar template beside its NetworkObject.
class NetworkPlayerAvatar final : public Component {
public:
    /// The spawn's before-spawn step: the packed name and the network id of the player's car.
    void InitializeBeforeSpawn(const std::array<std::uint32_t, 3>& name, ObjectId vehicle);

    /// The spawned avatar of that player, or null.
    static NetworkPlayerAvatar* TryGet(PlayerId player);
    /// The player's name as their avatar carries it; "Player" before it has spawned.
    static std::string GetDisplayName(PlayerId player);
    /// An avatar spawned or went.
    static Event<>& AvatarsChanged();
    bool IsOnFoot() const { return _onFoot; }
    /// The network id of the car the player sits in; 0 for none.
    void SetCurrentVehicle(ObjectId vehicle);

private:
    bool _onFoot = true;
};

} // namespace tolvane
