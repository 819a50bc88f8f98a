#include "multiplayer/seats/MultiplayerSeatController.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "multiplayer/sync/NetworkPlayerAvatar.h"
#include "multiplayer/sync/NetworkVehicle.h"

namespace tolvane {

// What the room needs of the cars, figures and seats before they are synchronised: a car that publishes nothing.

const std::vector<Ref<NetworkVehicle>>& NetworkVehicle::All() {
    static const std::vector<Ref<NetworkVehicle>> none;
    return none;
}

NetworkObject* NetworkVehicle::Networked() const {
    return Object().GetComponent<NetworkObject>();
}

bool NetworkVehicle::IsDrivenByActivePlayer() const {
    const auto manager = MultiplayerManager::Instance();
    return _driver != NoPlayer && manager && manager->IsPlayerActive(_driver);
}

void NetworkVehicle::InitializeBeforeSpawn(const VehicleStaticData&, PlayerId driver) {
    _driver = driver;
    _originalOwner = driver;
}

void NetworkVehicle::BindLocalCar(MainVehicleBehaviour&) {}

void NetworkVehicle::ClearRuntimeStateAsOrphan() {
    _driver = NoPlayer;
}

void NetworkVehicle::DespawnAsAbandoned() {
    if (NetworkObject* const networked = Networked(); networked && networked->HasStateAuthority()) {
        networked->Despawn();
    }
}

void NetworkPlayerAvatar::InitializeBeforeSpawn(const std::array<std::uint32_t, 3>&, ObjectId) {}

NetworkPlayerAvatar* NetworkPlayerAvatar::TryGet(PlayerId) {
    return nullptr;
}

MultiplayerSeatController* MultiplayerSeatController::Instance() {
    const auto manager = MultiplayerManager::Instance();
    return manager && manager->IsInSession() ? manager->SeatController.Get() : nullptr;
}

void MultiplayerSeatController::OnSessionStarted(NetworkVehicle*, NetworkPlayerAvatar*) {}

void MultiplayerSeatController::OnSessionEnded() {}

} // namespace tolvane
