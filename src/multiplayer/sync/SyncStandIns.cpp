/*
 * Gives the room cars that carry a driver and can be despawned, and nothing more. The driver is
 * kept in a field and in the object's DriverWord, written together; reading prefers the word once
 * the object is spawned. The car list stays empty and no avatar is ever found, so callers get null
 * there.
 */
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "multiplayer/sync/NetworkPlayerAvatar.h"
#include "multiplayer/sync/NetworkVehicle.h"

namespace tolvane {

// What the room needs of the cars, figures and seats before they are synchronised: a car that publishes nothing.

const std::vector<Ref<NetworkVehicle>>& NetworkVehicle::All() {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Ref<NetworkVehicle>> none;
    return none;
}

NetworkObject* NetworkVehicle::Networked() const {
    return Object().GetComponent<NetworkObject>();
}

bool NetworkVehicle::IsDrivenByActivePlayer() const {
    const auto manager = MultiplayerManager::Instance();
    return Driver() != NoPlayer && manager && manager->IsPlayerActive(Driver());
}

// The look is ignored; the driver also becomes the original owner.
void NetworkVehicle::InitializeBeforeSpawn(const VehicleStaticData&, PlayerId driver) {
    _driver = driver;
    _originalOwner = driver;
    if (NetworkObject* const networked = Networked()) {
        networked->SetWord(DriverWord, driver);
    }
}

PlayerId NetworkVehicle::Driver() const {
    const NetworkObject* const networked = Networked();
    // Before the spawn, or without a NetworkObject, the field answers.
    return networked && networked->IsSpawned() ? static_cast<PlayerId>(networked->Word(DriverWord)) : _driver;
}

void NetworkVehicle::SetDriver(PlayerId driver) {
    _driver = driver;
    if (NetworkObject* const networked = Networked()) {
        networked->SetWord(DriverWord, driver);
    }
}

void NetworkVehicle::TakeOverAsLocal() {}

void NetworkVehicle::BindLocalCar(MainVehicleBehaviour&) {}

void NetworkVehicle::ClearRuntimeStateAsOrphan() {
    // Without state authority the call does nothing, and the driver stays as it was.
    if (const NetworkObject* const networked = Networked(); networked && networked->HasStateAuthority()) {
        SetDriver(NoPlayer);
    }
}

void NetworkVehicle::DespawnAsAbandoned() {
    if (NetworkObject* const networked = Networked(); networked && networked->HasStateAuthority()) {
        networked->Despawn();
    }
}

void NetworkPlayerAvatar::InitializeBeforeSpawn(const std::array<std::uint32_t, 3>&, ObjectId) {}

void NetworkPlayerAvatar::SetCurrentVehicle(ObjectId) {}

NetworkPlayerAvatar* NetworkPlayerAvatar::TryGet(PlayerId) {
    return nullptr;
}

} // namespace tolvane
