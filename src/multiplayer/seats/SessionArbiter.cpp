/*
 * Decides who may take a seat in a room and carries the question and the answer between peers. A
 * request goes by RPC to the peer with state authority, or straight to the handler if that is this
 * peer. The handler gathers facts about the car and the requester, applies the grant rule, records
 * a short reservation and sends the answer back, which surfaces as a static event on the
 * requester's side. Only the object registered with the multiplayer manager acts on incoming
 * calls, so registration at spawn has to come before any RPC can count.
 */
#include "multiplayer/seats/SessionArbiter.h"

#include "engine/core/GameStatic.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/session/MultiplayerRunner.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkPlayerAvatar.h"
#include "multiplayer/sync/NetworkVehicle.h"

#include <vector>

namespace tolvane {
namespace {

// Lowest byte first whatever the machine's own order, so peers agree on the layout: 0x01020304
// becomes 04 03 02 01.
void PutWord(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Reads four bytes without checking the size, so callers have to pass at least that many.
std::uint32_t GetWord(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Widened to unsigned before the shift; a byte of 0x80 or more moved up by 24 bits would
        // not fit a signed int.
        value |= static_cast<std::uint32_t>(bytes[static_cast<std::size_t>(i)]) << (8 * i);
    }
    return value;
}

} // namespace

// --- SeatReservations ---

bool SeatReservations::IsHeldByOther(ObjectId vehicle, PlayerId requester, float now) const {
    const auto found = _reservations.find(vehicle);
    // A player's own reservation never blocks them. One granted at 100 s expires at 104 s: another
    // player is blocked at 103.9 and free to ask at 104. Expired entries stay in the map and
    // simply stop counting.
    return found != _reservations.end() && found->second.player != requester && found->second.expiryTime > now;
}

void SeatReservations::Grant(ObjectId vehicle, PlayerId player, float now) {
    _reservations[vehicle] = {.player = player, .expiryTime = now + ReservationSeconds};
}

void SeatReservations::Release(ObjectId vehicle, PlayerId player) {
    const auto found = _reservations.find(vehicle);
    // The holder is compared because the car may since have been granted to someone else, whose
    // reservation a late exit must not remove.
    if (found != _reservations.end() && found->second.player == player) {
        _reservations.erase(found);
    }
}

void SeatReservations::ClearFor(PlayerId player) {
    std::erase_if(_reservations, [player](const auto& entry) { return entry.second.player == player; });
}

// --- SessionArbiter ---

Event<ObjectId, bool>& SessionArbiter::SeatResultReceived() {
    static GameStatic<Event<ObjectId, bool>> event; // emptied whenever the game starts
    return *event;
}

Event<ObjectId, bool>& SessionArbiter::ExitResultReceived() {
    static GameStatic<Event<ObjectId, bool>> event; // emptied whenever the game starts
    return *event;
}

// Assigning empty events drops all listeners on both.
void SessionArbiter::ResetStatics() {
    SeatResultReceived() = {};
    ExitResultReceived() = {};
}

NetworkObject* SessionArbiter::Networked() const {
    return Object().GetComponent<NetworkObject>();
}

void SessionArbiter::OnCreate() {
    if (NetworkObject* const networked = Networked()) {
        networked->Spawned.Add(this, &SessionArbiter::OnSpawned);
        networked->Despawned.Add(this, &SessionArbiter::OnDespawned);
        networked->RpcReceived.Add(this, &SessionArbiter::OnRpc);
        // The object may have spawned before this component subscribed, and that event would not
        // come again.
        if (networked->IsSpawned()) {
            OnSpawned();
        }
    }
}

void SessionArbiter::OnDestroy() {
    if (NetworkObject* const networked = Networked()) {
        networked->Spawned.Remove(this);
        networked->Despawned.Remove(this);
        networked->RpcReceived.Remove(this);
    }
    // Cleared only if it is this one, so that destroying a stray copy doesn't unseat the room's
    // real referee.
    if (const auto manager = MultiplayerManager::Instance(); manager && manager->Arbiter.Get() == this) {
        manager->Arbiter = nullptr;
    }
}

void SessionArbiter::OnSpawned() {
    Object().KeepAcrossScenes();
    // The room's referee is the master's, and passes from master to master: an object of its template that anyone
    // else holds would answer every seat request in the room, so it is no referee here.
    const NetworkObject* const networked = Networked();
    const MultiplayerRunner* const runner = networked ? networked->Runner() : nullptr;
    // The test for NoPlayer comes first because an unset authority and an unset master would
    // otherwise compare equal and pass as a match.
    if (!runner || networked->StateAuthority() == NoPlayer || networked->StateAuthority() != runner->MasterClient()) {
        return;
    }
    if (const auto manager = MultiplayerManager::Instance()) {
        manager->Arbiter = Ref<SessionArbiter>(this);
    }
}

bool SessionArbiter::IsRoomsReferee() const {
    const auto manager = MultiplayerManager::Instance();
    return manager && manager->Arbiter.Get() == this;
}

void SessionArbiter::OnDespawned() {
    if (const auto manager = MultiplayerManager::Instance(); manager && manager->Arbiter.Get() == this) {
        manager->Arbiter = nullptr;
    }
    // Reservations belong to one spawn of the object; none carries over if it is spawned again.
    _reservations = {};
}

void SessionArbiter::RequestSeat(ObjectId vehicle) {
    Request(KeyRequestSeat, vehicle);
}

void SessionArbiter::RequestExit(ObjectId vehicle) {
    Request(KeyRequestExit, vehicle);
}

void SessionArbiter::Request(std::uint32_t key, ObjectId vehicle) {
    NetworkObject* const networked = Networked();
    if (!networked) {
        return;
    }
    // Both branches end in the same handlers. The local one runs them before this call returns, so
    // the caller must already be listening for the answer.
    if (!networked->HasStateAuthority()) {
        networked->SendRpc(key, NoPlayer, EncodeRequest(vehicle));
    } else if (key == KeyRequestSeat) {
        HandleSeatRequest(vehicle, networked->LocalPlayer()); // the referee's own player asks on the spot
    } else {
        HandleExitRequest(vehicle, networked->LocalPlayer());
    }
}

void SessionArbiter::OnRpc(const RoomRpc& rpc) {
    NetworkObject* const networked = Networked();
    if (!networked || !IsRoomsReferee()) {
        return; // a copy of the template that the room's master doesn't hold speaks for nobody
    }
    // The payload only names the car. A payload of the wrong size decodes to nothing and is
    // dropped without an answer, which leaves the requester to its timeout.
    switch (rpc.key) {
    case KeyRequestSeat:
    case KeyRequestExit:
        // Only the authority referees; the sender is the room's word, not the payload's.
        if (const auto vehicle = DecodeRequest(rpc.payload); vehicle && networked->HasStateAuthority()) {
            rpc.key == KeyRequestSeat ? HandleSeatRequest(*vehicle, rpc.sender)
                                      : HandleExitRequest(*vehicle, rpc.sender);
        }
        break;
    case KeySeatResult:
    case KeyExitResult:
        // Answers count only from the arbiter's authority, to this player.
        if (const auto result = DecodeResult(rpc.payload); result && rpc.sender == networked->StateAuthority()) {
            (rpc.key == KeySeatResult ? SeatResultReceived() : ExitResultReceived())
                .Invoke(result->first, result->second);
        }
        break;
    default:
        break;
    }
}

void SessionArbiter::HandleSeatRequest(ObjectId vehicle, PlayerId requester) {
    // Validation reserves nothing itself. Of two players asking for one free car, the first
    // handled is granted and recorded here, and the second then fails on that reservation.
    const bool granted = ValidateSeatRequest(vehicle, requester);
    if (granted) {
        _reservations.Grant(vehicle, requester, Time::UnscaledNow());
        // The room hands a car over only on the referee's word, which has to reach it before the requester asks.
        if (NetworkObject* const networked = Networked()) {
            networked->GrantStateAuthority(vehicle, requester);
        }
    }
    // Refusals are answered too, so the requester hears at once instead of waiting out its time
    // limit.
    Answer(KeySeatResult, requester, vehicle, granted);
}

void SessionArbiter::HandleExitRequest(ObjectId vehicle, PlayerId requester) {
    // Frees the car for others before its expiry: a seat granted at 10 s and left at 12 s is no
    // longer reserved from 12 s on, not 14 s. The answer is true even when the player held no
    // reservation.
    _reservations.Release(vehicle, requester);
    Answer(KeyExitResult, requester, vehicle, true);
}

void SessionArbiter::Answer(std::uint32_t key, PlayerId target, ObjectId vehicle, bool granted) {
    NetworkObject* const networked = Networked();
    // The authority's own player gets the event directly, without a trip through the room.
    if (networked && target == networked->LocalPlayer()) {
        (key == KeySeatResult ? SeatResultReceived() : ExitResultReceived()).Invoke(vehicle, granted);
    } else if (networked) {
        networked->SendRpc(key, target, EncodeResult(vehicle, granted));
    }
}

bool SessionArbiter::ValidateSeatRequest(ObjectId vehicle, PlayerId requester) const {
    return Decide(GatherFacts(vehicle, requester), _reservations, vehicle, requester, Time::UnscaledNow());
}

SessionArbiter::SeatFacts SessionArbiter::GatherFacts(ObjectId vehicle, PlayerId requester) const {
    SeatFacts facts;
    const NetworkObject* const networked = Networked();
    const NetworkObject* const car = networked && networked->Runner() ? networked->Runner()->Find(vehicle) : nullptr;
    const NetworkVehicle* const networkVehicle = car ? car->Object().GetComponent<NetworkVehicle>() : nullptr;
    if (!networkVehicle) {
        // The defaults say that there is no such vehicle, which the rule refuses.
        return facts;
    }
    facts.isVehicle = true;
    facts.driver = networkVehicle->Driver();
    const auto manager = MultiplayerManager::Instance();
    // Without a manager the driver counts as gone.
    facts.driverActive = facts.driver != NoPlayer && manager && manager->IsPlayerActive(facts.driver);
    // With no avatar the fact stays unset, which is different from false: the rule refuses a
    // requester known to be seated but not one it knows nothing about.
    if (const NetworkPlayerAvatar* const avatar = NetworkPlayerAvatar::TryGet(requester)) {
        facts.onFoot = avatar->IsOnFoot();
    }
    return facts;
}

// Static and fed with its facts and the time, so the rule depends on no scene, room or clock.
bool SessionArbiter::Decide(const SeatFacts& facts, const SeatReservations& reservations, ObjectId vehicle,
                            PlayerId requester, float now) {
    if (!facts.isVehicle) {
        return false;
    }
    // A driver who has left the room doesn't block the car, although the car still names them.
    if (facts.driver != NoPlayer && facts.driverActive) {
        return false;
    }
    if (facts.onFoot && !*facts.onFoot) {
        return false;
    }
    return !reservations.IsHeldByOther(vehicle, requester, now);
}

void SessionArbiter::ClearReservationsFor(PlayerId player) {
    // Other peers skip this because the reservations are kept by the authority.
    if (const NetworkObject* const networked = Networked(); networked && networked->HasStateAuthority()) {
        _reservations.ClearFor(player);
    }
}

std::array<std::uint8_t, 4> SessionArbiter::EncodeRequest(ObjectId vehicle) {
    std::array<std::uint8_t, 4> bytes{};
    PutWord(bytes.data(), vehicle);
    return bytes;
}

// Two words, the car and then the flag: car 258 granted is 02 01 00 00 01 00 00 00.
std::array<std::uint8_t, 8> SessionArbiter::EncodeResult(ObjectId vehicle, bool granted) {
    std::array<std::uint8_t, 8> bytes{};
    PutWord(bytes.data(), vehicle);
    PutWord(bytes.data() + 4, granted ? 1u : 0u);
    return bytes;
}

std::optional<ObjectId> SessionArbiter::DecodeRequest(std::span<const std::uint8_t> payload) {
    // The exact size is required because the word reader does no check of its own. Id 0 decodes as
    // a value, not as a failure.
    return payload.size() == 4 ? std::optional<ObjectId>(GetWord(payload)) : std::nullopt;
}

std::optional<std::pair<ObjectId, bool>> SessionArbiter::DecodeResult(std::span<const std::uint8_t> payload) {
    if (payload.size() != 8) {
        return std::nullopt;
    }
    // Any flag other than zero counts as granted.
    return std::pair<ObjectId, bool>(GetWord(payload.first(4)), GetWord(payload.subspan(4)) != 0);
}

} // namespace tolvane
