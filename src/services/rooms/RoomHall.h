#pragma once

#include "services/rooms/RoomWire.h"
#include "services/rooms/RoomsConfig.h"
#include "services/rooms/UsedSignatures.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace tolvane {

/// The rooms of one region, and every rule of the service: who may enter, who may write what, and what becomes of
/// a player's objects when the player leaves. It knows no socket: `RoomServer` feeds it the packets of its peers and
/// sends what it hands back, and the fuzz target feeds it anything at all.
///
/// Each peer says who it is first, with authentication values that the hall checks against the key. A peer that
/// breaks the format or a limit is dropped, and nobody else notices more than its leaving. The sender of every
/// message is the connection it came on, never a field of it.
///
/// A user id is held by one connection at a time, and a signature lets in one connection only: a Hello signed later
/// than the holder's, while the holder has been silent for a few seconds, takes the id over (the holder is dropped,
/// as a player who lost the line and came straight back would leave it); a Hello seen before, one signed no later than
/// the holder's, or one while the holder still talks, is refused.
///
/// Authority over an object moves only by the room's rules: a car passes from its holder to another player when the
/// master client, whose referee hands out seats, has granted it to that player, or to the master itself; a figure
/// only back to its spawner; a referee only to the master. Everyone else's writes, despawns and requests for an
/// object that they don't hold change nothing.
class RoomHall {
public:
    using PeerId = std::uint32_t;

    struct Settings {
        std::string region = "eu";
        RoomKeyPieces pieces;
        std::function<std::int64_t()> unixNow; // s; the system clock when empty
        int maxRooms = RoomLimits::MaxRooms;
        // Rooms that the players of one address may have opened and still open: a household's few. So that no
        // address, and no handful of them, takes every room of the region from the others.
        int roomsPerAddress = 8;
        double listInterval = 0.25; // s between two pushes of the room list
    };

    /// Where the hall's packets go. A bundle is a row of server messages (RoomWire::Append), to be copied: the hall
    /// reuses its buffer.
    class Outbox {
    public:
        virtual ~Outbox() = default;
        virtual void Send(PeerId peer, bool reliable, std::span<const std::uint8_t> bundle) = 0;
        /// A room list, reliably, in its own packet: the outbox calls ListDelivered once the peer has it all. Until
        /// then the hall sends that peer no other list, and the newest waits in its place.
        virtual void SendList(PeerId peer, std::span<const std::uint8_t> bundle) { Send(peer, true, bundle); }
        /// Ends the connection. The hall has already forgotten the peer.
        virtual void Drop(PeerId peer) = 0;
    };

    RoomHall(Settings settings, Outbox& outbox);
    ~RoomHall();

    /// A peer's group is the socket that serves it: each flushes its own peers, on a thread of its own. Its address
    /// is whatever tells its network apart from others' (the IP address), for the limits of one address.
    void Connected(PeerId peer, double now, int group = 0, std::uint64_t address = 0);
    void Received(PeerId peer, std::span<const std::uint8_t> packet, double now);
    void Disconnected(PeerId peer, double now);
    /// The peer has acknowledged the last list sent to it (Outbox::SendList): the next may go.
    void ListDelivered(PeerId peer);
    /// The peer sent beyond the pace that it is allowed, and the server left that unread. For a while it is sent one
    /// datagram of the room's newest states a tick, rather than all of them at every flush: a crowd that writes as
    /// fast as it may then costs the server a datagram a tick each, and the players in other rooms keep the rest.
    void OverPace(PeerId peer, double now);
    /// Sends what the messages since the last flush queued: at most one bundle a peer and channel. Peers dropped since
    /// then go after their last words.
    void Flush(double now);
    /// The same for the peers of one group only.
    void Flush(double now, int group);

    int RoomCount() const { return static_cast<int>(_rooms.size()); }
    int PeerCount() const { return static_cast<int>(_peers.size()); }
    /// Whether the peer has said a valid Hello; the server holds a peer that hasn't to what a Hello needs.
    bool IsAuthenticated(PeerId peer) const;

private:
    struct Peer;
    struct Room;

    void Handle(Peer& peer, const ClientMessage::Hello& message);
    void Handle(Peer& peer, const ClientMessage::WatchLobby& message);
    void Handle(Peer& peer, const ClientMessage::Start& message);
    void Handle(Peer& peer, const ClientMessage::Spawn& message);
    /// Takes the state, to send it on as it came.
    void Handle(Peer& peer, ClientMessage::State& message);
    void Handle(Peer& peer, const ClientMessage::Despawn& message);
    void Handle(Peer& peer, const ClientMessage::RequestAuthority& message);
    void Handle(Peer& peer, const ClientMessage::Rpc& message);
    void Handle(Peer& peer, const ClientMessage::Ping& message);
    void Handle(Peer& peer, const ClientMessage::GrantAuthority& message);

    /// Whether the message is within the rate that the peer is allowed. Beyond a game's pace, it is held to states
    /// once a tick for a while (OverPace).
    bool TakeToken(Peer& peer);
    /// Whether a state of that many bytes may go to the peer's room, at the pace of a game's.
    bool TakeRelayBytes(Peer& peer, std::size_t bytes);
    void Refuse(Peer& peer, RoomEndReason reason);
    void Violation(Peer& peer);
    /// Drops the peer after the flush that tells it why; it leaves its room at once.
    void Dismiss(Peer& peer, RoomEndReason reason);
    /// False for a signature that has let a connection in before, and for one older than the id's holder's.
    bool ClaimUserId(Peer& peer, const ClientMessage::Hello& message);
    void Forget(const Peer& peer);
    bool MayTakeAuthority(const Peer& peer, const Room& room, const ObjectRecord& record);
    Room* FindRoomFor(const ClientMessage::Start& message, RoomEndReason& refusal);
    Room* FindQuickRoom(const ClientMessage::Start& message);
    Room& OpenRoom(std::string name, const ClientMessage::Start& message, std::uint64_t address);
    void CloseRoom(Room& room);
    void Enter(Peer& peer, Room& room);
    void Leave(Peer& peer);
    /// The object of the peer's room that a message names, or null; from outside a room the message drops the peer.
    ObjectRecord* FindObject(Peer& peer, ObjectId object);
    std::uint32_t Tick(const Room& room) const;

    /// Lists the peer among its group's peers with something to send, once.
    void MarkPending(Peer& peer);
    /// What goes to the peer at the next flush of its group, to be appended to.
    std::vector<std::uint8_t>& Outgoing(Peer& peer, bool reliable);
    void Queue(Peer& peer, bool reliable, const ServerMessageAny& message);
    void QueueToRoom(Room& room, bool reliable, const ServerMessageAny& message, PlayerId except = NoPlayer);
    ServerMessage::RoomList ListRooms() const;
    /// The list as it is now, encoded once for every watcher.
    const std::vector<std::uint8_t>& CurrentList();
    void PushRoomList();
    /// The list goes to the peer at its next flush, or once it has the one before.
    void OweList(Peer& peer);
    /// The work of a flush that is the whole hall's: the room list, and strangers who have waited too long.
    void Tend(double now);
    void SendGroup(int group);
    /// Of one group, or of every group.
    void DropAfterLastWords(std::optional<int> group);

    Settings _settings;
    Outbox& _outbox;
    std::unordered_map<PeerId, std::unique_ptr<Peer>> _peers;
    std::map<std::string, std::unique_ptr<Room>> _rooms;
    std::unordered_map<std::uint64_t, int> _roomsByAddress; // rooms open, by the address of who opened them
    std::unordered_map<std::string, PeerId> _userIds;       // user id -> the connection that holds it
    UsedSignatures _usedHellos{RoomAuth::WindowSeconds};
    std::vector<PeerId> _drops;
    std::vector<std::vector<PeerId>> _pending; // by group: the peers with something to send
    std::vector<PeerId> _sending;
    std::vector<std::span<const std::uint8_t>> _pieces;
    double _lastStrangerSweep = -1e9;
    double _now = 0.0;
    std::size_t _packetBytes = 0; // of the message being handled
    double _lastListPush = -1e9;
    bool _listChanged = false; // since the last push
    bool _listStale = true;    // since the list was last encoded
    std::vector<std::uint8_t> _encodedList;
    std::vector<std::uint8_t> _encoded; // a message to a room, on its way into each player's bundle
    std::uint32_t _nameCounter = 0;
};

} // namespace tolvane
