#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "services/rooms/RoomWire.h"

#include <array>
#include <map>
#include <optional>
#include <span>

namespace tolvane {

class NetworkObject;
struct RoomRpc;

/// The seats granted and not yet released, by car. Only the arbiter's state authority fills it.
class SeatReservations {
public:
    struct Reservation {
        PlayerId player = NoPlayer;
        float expiryTime = 0.0f; // unscaled seconds
    };

    static constexpr float ReservationSeconds = 4.0f;

    /// Another player's reservation blocks until it expires (strictly: at its expiry it no longer does).
    bool IsHeldByOther(ObjectId vehicle, PlayerId requester, float now) const;
    /// Replaces any earlier entry of the car: a player asking again renews their own.
    void Grant(ObjectId vehicle, PlayerId player, float now);
    /// Drops the car's reservation if the player holds it.
    void Release(ObjectId vehicle, PlayerId player);
    void ClearFor(PlayerId player);

    const std::map<ObjectId, Reservation>& All() const { return _reservations; }

private:
    std::map<ObjectId, Reservation> _reservations;
};

/// The room's referee of seats: one networked object, spawned by the master client, whose state authority answers
/// every player's seat and exit requests, so that two players who walk up to one car at once never both get it. It
/// only says who may try; the taking is the seat controller's.
class SessionArbiter final : public Component {
public:
    static constexpr float ReservationSeconds = SeatReservations::ReservationSeconds;

    // The four calls of the seat protocol, all reliable.
    static constexpr std::uint32_t KeyRequestSeat = 0xCB3F10EF;
    static constexpr std::uint32_t KeyRequestExit = 0xE31B25EE;
    static constexpr std::uint32_t KeySeatResult = 0xF3C565FE;
    static constexpr std::uint32_t KeyExitResult = 0x17A20107;

    /// What the grant rule needs to know of the car and the requester.
    struct SeatFacts {
        bool isVehicle = false;     // a spawned networked car has that id
        PlayerId driver = NoPlayer; // its Driver
        bool driverActive = false;  // the driver is still in the room
        std::optional<bool> onFoot; // the requester's avatar, when it has one
    };

    /// On the requesting player's peer, when its answer arrives: the car's network id and whether it was granted.
    static Event<ObjectId, bool>& SeatResultReceived();
    static Event<ObjectId, bool>& ExitResultReceived();
    static void ResetStatics();

    NetworkObject* Networked() const;

    /// Sent to the arbiter's state authority; handled on the spot when that is this peer.
    void RequestSeat(ObjectId vehicle);
    void RequestExit(ObjectId vehicle);

    bool ValidateSeatRequest(ObjectId vehicle, PlayerId requester) const;
    /// The grant rule on its facts: a car that exists, not driven by a player still in the room, a requester on foot
    /// (or without an avatar), and no live reservation of another player.
    static bool Decide(const SeatFacts& facts, const SeatReservations& reservations, ObjectId vehicle,
                       PlayerId requester, float now);
    /// With state authority: drops every reservation that the player holds.
    void ClearReservationsFor(PlayerId player);

    const SeatReservations& Reservations() const { return _reservations; }

    static std::array<std::uint8_t, 4> EncodeRequest(ObjectId vehicle);
    static std::array<std::uint8_t, 8> EncodeResult(ObjectId vehicle, bool granted);
    /// Null for a payload of the wrong size.
    static std::optional<ObjectId> DecodeRequest(std::span<const std::uint8_t> payload);
    static std::optional<std::pair<ObjectId, bool>> DecodeResult(std::span<const std::uint8_t> payload);

private:
    void OnCreate() override;
    void OnDestroy() override;

    void OnSpawned();
    /// The one that the multiplayer manager took for the room's referee.
    bool IsRoomsReferee() const;
    void OnDespawned();
    void OnRpc(const RoomRpc& rpc);
    void Request(std::uint32_t key, ObjectId vehicle);
    void HandleSeatRequest(ObjectId vehicle, PlayerId requester);
    void HandleExitRequest(ObjectId vehicle, PlayerId requester);
    void Answer(std::uint32_t key, PlayerId target, ObjectId vehicle, bool granted);
    SeatFacts GatherFacts(ObjectId vehicle, PlayerId requester) const;

    SeatReservations _reservations;
};

} // namespace tolvane
