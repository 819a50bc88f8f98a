#include "multiplayer/sync/NetworkPlayerAvatar.h"
#include "engine/core/GameStatic.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkDataCodec.h"

namespace tolvane {

// The player avatar as the room needs it until it is synchronised: a figure that publishes nothing.

void NetworkPlayerAvatar::InitializeBeforeSpawn(const std::array<std::uint32_t, 3>&, ObjectId) {}

void NetworkPlayerAvatar::SetCurrentVehicle(ObjectId) {}

std::string NetworkPlayerAvatar::GetDisplayName(PlayerId) {
    return "Player";
}

Event<>& NetworkPlayerAvatar::AvatarsChanged() {
    static GameStatic<Event<>> changed;
    return *changed;
}

NetworkPlayerAvatar* NetworkPlayerAvatar::TryGet(PlayerId) {
    return nullptr;
}

} // namespace tolvane
