/*
 * Forwards a scene object's networked state to its room object, and its requests and messages to
 * the runner's client. Both are held as plain pointers that no method here sets, and each call
 * tests the ones it uses first. Without them, reads give neutral or local values, and writes to
 * the room do nothing.
 */
#include "multiplayer/session/NetworkObject.h"

#include "multiplayer/session/MultiplayerRunner.h"

namespace tolvane {

ObjectId NetworkObject::Id() const {
    return _room ? _room->Id() : 0;
}

PlayerId NetworkObject::LocalPlayer() const {
    return _runner ? _runner->LocalPlayer() : NoPlayer;
}

bool NetworkObject::HasStateAuthority() const {
    return _room && _room->HasStateAuthority();
}

PlayerId NetworkObject::StateAuthority() const {
    return _room ? _room->StateAuthority() : NoPlayer;
}

PlayerId NetworkObject::Spawner() const {
    return _room ? _room->Spawner() : NoPlayer;
}

void NetworkObject::RequestStateAuthority() {
    // A player who already holds the authority sends no request.
    if (_room && _runner && _runner->IsInRoom() && !_room->HasStateAuthority()) {
        _runner->Client().RequestStateAuthority(*_room);
    }
}

void NetworkObject::GrantStateAuthority(ObjectId car, PlayerId player) {
    // The authority tested is this object's own, not that of the car, which is named only by its
    // id.
    if (_room && _runner && _runner->IsInRoom() && _room->HasStateAuthority()) {
        _runner->Client().GrantStateAuthority(car, player);
    }
}

std::uint32_t NetworkObject::Word(int index) const {
    // Once a room object exists, the initial words are out of use, even for an index past the
    // room's count.
    if (_room) {
        return index >= 0 && index < _room->WordCount() ? _room->Word(index) : 0;
    }
    return index >= 0 && index < static_cast<int>(_initialWords.size()) ? _initialWords[index] : 0;
}

void NetworkObject::SetWord(int index, std::uint32_t value) {
    if (index < 0 || index >= wordCount) {
        return;
    }
    if (!_room) {
        // Words not written yet become 0: with a wordCount of 6, writing only word 4 leaves five
        // zeros around it.
        _initialWords.resize(wordCount);
        _initialWords[index] = value;
    } else if (_room->HasStateAuthority() && index < _room->WordCount()) {
        _room->SetWord(index, value);
    }
}

Pose NetworkObject::NetworkPose() const {
    return _room ? _room->GetPose() : GetTransform().GetPose();
}

void NetworkObject::WritePose(const Pose& pose, bool teleport) {
    if (_room && _room->HasStateAuthority()) {
        _room->SetPose(pose, teleport);
    }
}

std::uint32_t NetworkObject::TeleportKey() const {
    return _room ? _room->TeleportKey() : 0;
}

bool NetworkObject::HasReceivedPose() const {
    return _room && _room->HasReceivedPose();
}

std::uint32_t NetworkObject::LastTick() const {
    return _room ? _room->LastTick() : 0;
}

void NetworkObject::Despawn() {
    if (_room && _runner && _room->HasStateAuthority()) {
        _runner->Client().Despawn(*_room); // the runner's despawn handler unbinds and destroys this object
    }
}

void NetworkObject::SendRpc(std::uint32_t key, PlayerId target, std::span<const std::uint8_t> payload) {
    if (_room && _runner && _runner->IsInRoom()) {
        _runner->Client().SendRpc(*_room, key, target, payload);
    }
}

} // namespace tolvane
