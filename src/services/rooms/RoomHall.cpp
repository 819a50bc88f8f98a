#include "services/rooms/RoomHall.h"

#include <fmt/format.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <utility>

namespace tolvane {

struct RoomHall::Peer {
    PeerId id = 0;
    bool authenticated = false;
    bool watchingLobby = false;
    bool dropped = false;
    std::string userId;
    std::int64_t signedAt = 0; // Unix s: the "ts" of its Hello
    Room* room = nullptr;
    PlayerId player = NoPlayer;
    double connectedAt = 0.0;
    float tokens = RoomLimits::MessageBurst;
    float gameTokens = RoomLimits::GameMessageBurst; // the same at a game's pace, which it may go beyond
    double refilledAt = 0.0;
    float relayBytes = RoomLimits::RelayedStateBytesBurst; // what its states may still cost the room now
    double relayRefilledAt = 0.0;
    double heardAt = 0.0; // s: when its last packet came
    int group = 0;
    std::uint64_t address = 0;
    bool pending = false;        // listed among its group's peers with something to send
    bool listDue = false;        // the room list goes with its next flush
    bool listInFlight = false;   // the last list sent has not all been acknowledged
    bool listOwed = false;       // a newer list waits for that one
    double overPaceUntil = -1.0; // s: till then it is sent one datagram of the room's states a tick
    double statesSentAt = -1e9;
    std::vector<std::uint8_t> reliable;
    std::vector<std::uint8_t> unreliable;
};

struct RoomHall::Room {
    std::string name;
    int maxPlayers = RoomLimits::MaxPlayers;
    RoomProperties properties;
    std::optional<PasswordProof> password;
    double startedAt = 0.0;
    std::uint64_t openedFrom = 0; // the address of the player who opened it
    std::uint32_t nextPlayer = 1;
    std::map<PlayerId, Peer*> players; // by id, and so by the time of entering
    PlayerId master = NoPlayer;
    std::map<ObjectId, ObjectRecord> objects;
    struct Grant {
        PlayerId player = NoPlayer;
        double until = 0.0; // s, on the hall's clock
    };
    std::map<ObjectId, Grant> grants; // of cars, by the master's referee; one a car, the latest

    RoomEntry Entry() const {
        return {.name = name,
                .playerCount = static_cast<int>(players.size()),
                .maxPlayers = maxPlayers,
                .open = true,
                .properties = properties};
    }
};

namespace {

// The server ends a connection without a Hello far sooner, in order of age; this bounds a hall served otherwise.
constexpr double UnauthenticatedSeconds = 10.0;
constexpr double StrangerSweepSeconds = 0.1; // between two looks for connections that have not said who they are
// A bundle's buffer is kept for the next one, unless it grew this large (a room list, a full room's objects).
constexpr std::size_t KeptBundleBytes = 8 << 10;
constexpr int MaxGroups = 64;
constexpr std::size_t ListedRooms = 200; // of one push: enough to choose from, and a bounded packet
// Rooms of one address that the list shows before every other address has had its share. Beyond that, an address's
// rooms fill only what is left: nobody hides the others' rooms by opening many.
constexpr int ListedPerAddress = 4;
constexpr std::uint32_t TicksAhead = 2 * RoomLimits::TickRate; // how far a holder's clock may run before the room's
// A grant lasts as long as the referee's reservation of the seat: the granted player asks straight after the answer.
constexpr double GrantSeconds = 4.0;
// A player in a room pings twice a second; one silent this long has most likely lost the line.
constexpr double HolderSilenceSeconds = 3.0;
// How long a peer that sent beyond its pace is held to one datagram of states a tick. A game never sends that fast; a
// crowd that does is sent a datagram where it would have had a dozen, however busy its room.
constexpr double OverPaceSeconds = 1.0;
constexpr double OverPaceStateGap = 1.0 / RoomLimits::TickRate;
constexpr std::size_t OverPaceStateBytes = 1000; // of states, once a tick: one datagram on any line

PlayerId Spawner(ObjectId object) {
    return static_cast<PlayerId>(object >> 16);
}

bool Includes(const RoomProperties& room, const RoomProperties& wanted) {
    return std::ranges::all_of(wanted, [&](const auto& pair) {
        const auto found = room.find(pair.first);
        return found != room.end() && found->second == pair.second;
    });
}

} // namespace

RoomHall::RoomHall(Settings settings, Outbox& outbox) : _settings(std::move(settings)), _outbox(outbox) {
    if (!_settings.unixNow) {
        _settings.unixNow = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
}

RoomHall::~RoomHall() = default;

void RoomHall::Connected(PeerId id, double now, int group, std::uint64_t address) {
    _now = now;
    auto peer = std::make_unique<Peer>();
    peer->id = id;
    peer->address = address;
    peer->group = std::clamp(group, 0, MaxGroups - 1);
    peer->refilledAt = now;
    peer->relayRefilledAt = now;
    peer->heardAt = now;
    peer->connectedAt = now;
    _peers[id] = std::move(peer);
}

void RoomHall::Received(PeerId id, std::span<const std::uint8_t> packet, double now) {
    _now = now;
    const auto found = _peers.find(id);
    if (found == _peers.end() || found->second->dropped) {
        return;
    }
    Peer& peer = *found->second;
    peer.heardAt = now;
    if (!TakeToken(peer)) {
        return; // over its rate: the message is dropped, not the peer
    }
    std::optional<ClientMessageAny> message = RoomWire::DecodeClient(packet);
    if (!message) {
        Violation(peer);
        return;
    }
    const bool hello = std::holds_alternative<ClientMessage::Hello>(*message);
    const bool ping = std::holds_alternative<ClientMessage::Ping>(*message);
    if (!peer.authenticated && !hello && !ping) {
        Violation(peer);
        return;
    }
    _packetBytes = packet.size();
    std::visit([&](auto& m) { Handle(peer, m); }, *message);
}

void RoomHall::Disconnected(PeerId id, double now) {
    _now = now;
    const auto found = _peers.find(id);
    if (found == _peers.end()) {
        return;
    }
    Leave(*found->second);
    Forget(*found->second);
    _peers.erase(found);
}

void RoomHall::ListDelivered(PeerId id) {
    const auto found = _peers.find(id);
    if (found == _peers.end()) {
        return;
    }
    Peer& peer = *found->second;
    peer.listInFlight = false;
    if (std::exchange(peer.listOwed, false) && peer.watchingLobby && !peer.dropped) {
        OweList(peer);
    }
}

void RoomHall::Flush(double now) {
    Tend(now);
    for (int group = 0; group < static_cast<int>(_pending.size()); ++group) {
        SendGroup(group);
    }
    DropAfterLastWords(std::nullopt);
}

void RoomHall::Flush(double now, int group) {
    Tend(now);
    group = std::clamp(group, 0, MaxGroups - 1);
    SendGroup(group);
    DropAfterLastWords(group);
}

void RoomHall::Tend(double now) {
    _now = now;
    if (_listChanged && now - _lastListPush >= _settings.listInterval) {
        PushRoomList();
    }
    // A connection that never says who it is may not hold a place for long; a ping takes far less.
    if (now - _lastStrangerSweep >= StrangerSweepSeconds) {
        _lastStrangerSweep = now;
        for (auto& [id, peer] : _peers) {
            if (!peer->authenticated && !peer->dropped && now - peer->connectedAt > UnauthenticatedSeconds) {
                peer->dropped = true;
                _drops.push_back(id);
            }
        }
    }
}

void RoomHall::SendGroup(int group) {
    if (group >= static_cast<int>(_pending.size())) {
        return;
    }
    // Swapped with a list kept for it, so that neither allocates anew at every flush.
    _sending.swap(_pending[static_cast<std::size_t>(group)]);
    for (const PeerId id : _sending) {
        const auto found = _peers.find(id);
        if (found == _peers.end()) {
            continue;
        }
        Peer& peer = *found->second;
        peer.pending = false;
        for (const bool reliable : {true, false}) {
            std::vector<std::uint8_t>& bundle = reliable ? peer.reliable : peer.unreliable;
            if (!reliable && !bundle.empty() && peer.overPaceUntil > _now) {
                if (_now - peer.statesSentAt < OverPaceStateGap) {
                    MarkPending(peer); // its states wait for the next tick's flush
                    continue;
                }
                // A datagram's worth of them, the newest; a state that is left out is replaced by the next anyway.
                peer.statesSentAt = _now;
                RoomWire::Cut(bundle, OverPaceStateBytes, _pieces);
                if (!_pieces.empty()) {
                    _outbox.Send(id, false, _pieces.back());
                }
                _pieces.clear();
                bundle.clear();
                continue;
            }
            if (!bundle.empty()) {
                _outbox.Send(id, reliable, bundle);
            }
            bundle.clear();
            if (bundle.capacity() > KeptBundleBytes) {
                bundle.shrink_to_fit();
            }
        }
        // The newest list, whenever it became due: a watcher behind on its line never has two on the way.
        if (std::exchange(peer.listDue, false) && peer.watchingLobby && !peer.dropped) {
            peer.listInFlight = true;
            _outbox.SendList(id, CurrentList());
        }
    }
    _sending.clear();
}

void RoomHall::DropAfterLastWords(std::optional<int> group) {
    // A dropped peer goes once its group has sent its last words; the drops of other groups wait for theirs.
    std::erase_if(_drops, [&](PeerId id) {
        const auto found = _peers.find(id);
        if (found != _peers.end()) {
            if (group && found->second->group != *group) {
                return false;
            }
            Forget(*found->second);
            _peers.erase(found);
        }
        _outbox.Drop(id);
        return true;
    });
}

void RoomHall::OverPace(PeerId id, double now) {
    if (const auto found = _peers.find(id); found != _peers.end()) {
        found->second->overPaceUntil = now + OverPaceSeconds;
    }
}

bool RoomHall::IsAuthenticated(PeerId id) const {
    const auto found = _peers.find(id);
    return found != _peers.end() && found->second->authenticated && !found->second->dropped;
}

bool RoomHall::TakeRelayBytes(Peer& peer, std::size_t bytes) {
    peer.relayBytes =
        std::min(RoomLimits::RelayedStateBytesBurst, peer.relayBytes + static_cast<float>(_now - peer.relayRefilledAt) *
                                                                           RoomLimits::RelayedStateBytesPerSecond);
    peer.relayRefilledAt = _now;
    if (peer.relayBytes < static_cast<float>(bytes)) {
        return false;
    }
    peer.relayBytes -= static_cast<float>(bytes);
    return true;
}

bool RoomHall::TakeToken(Peer& peer) {
    const auto since = static_cast<float>(_now - peer.refilledAt);
    peer.tokens = std::min(RoomLimits::MessageBurst, peer.tokens + since * RoomLimits::MessagesPerSecond);
    peer.gameTokens =
        std::min(RoomLimits::GameMessageBurst, peer.gameTokens + since * RoomLimits::GameMessagesPerSecond);
    peer.refilledAt = _now;
    if (peer.gameTokens < 1.0f) {
        peer.overPaceUntil = _now + OverPaceSeconds;
    } else {
        peer.gameTokens -= 1.0f;
    }
    if (peer.tokens < 1.0f) {
        return false;
    }
    peer.tokens -= 1.0f;
    return true;
}

void RoomHall::Refuse(Peer& peer, RoomEndReason reason) {
    Queue(peer, true, ServerMessage::Refused{reason});
}

void RoomHall::Violation(Peer& peer) {
    Dismiss(peer, RoomEndReason::ProtocolViolation);
}

void RoomHall::Dismiss(Peer& peer, RoomEndReason reason) {
    if (peer.dropped) {
        return;
    }
    // The peer leaves its room at once; the connection ends after the flush that carries its last words.
    Leave(peer);
    peer.dropped = true;
    peer.reliable.clear();
    peer.unreliable.clear();
    peer.listDue = false;
    Queue(peer, true, ServerMessage::Refused{reason});
    _drops.push_back(peer.id);
}

void RoomHall::Handle(Peer& peer, const ClientMessage::Hello& message) {
    if (peer.authenticated) {
        Violation(peer);
        return;
    }
    if (!RoomAuth::Verify(_settings.pieces, message.userId, message.ts, message.hmac, _settings.unixNow()) ||
        !ClaimUserId(peer, message)) {
        Refuse(peer, RoomEndReason::AuthenticationFailed);
        peer.dropped = true;
        _drops.push_back(peer.id);
        return;
    }
    peer.authenticated = true;
    peer.userId = message.userId;
    Queue(peer, true, ServerMessage::Welcome{_settings.region});
}

bool RoomHall::ClaimUserId(Peer& peer, const ClientMessage::Hello& message) {
    const std::int64_t unixNow = _settings.unixNow();
    std::int64_t signedAt = 0;
    std::from_chars(message.ts.data(), message.ts.data() + message.ts.size(), signedAt); // digits, as verified
    // The same values from a second connection are a copy: whoever sent them first keeps what they let in.
    if (!_usedHellos.MayUse(message.hmac, signedAt)) {
        return false;
    }
    if (const auto holder = _userIds.find(message.userId); holder != _userIds.end()) {
        Peer& previous = *_peers.at(holder->second);
        if (signedAt <= previous.signedAt) {
            return false; // nobody signs anew with an older time than before: it was kept from back then
        }
        // A newer signature while the old line has fallen silent is the player coming back, over a line that died
        // without a word, which the transport would notice only at its timeout; until then the old connection would
        // keep them out. While the old line still talks, its player is playing there: a second game of theirs, or
        // whoever signs with their id, waits.
        if (_now - previous.heardAt < HolderSilenceSeconds) {
            return false;
        }
        Dismiss(previous, RoomEndReason::Disconnected);
    }
    _usedHellos.Use(message.hmac, signedAt, unixNow);
    _userIds[message.userId] = peer.id;
    // A stamp ahead of the server's clock counts as now: it would otherwise keep the player's own next Hello out.
    peer.signedAt = std::min(signedAt, unixNow);
    return true;
}

void RoomHall::Forget(const Peer& peer) {
    if (const auto holder = _userIds.find(peer.userId); holder != _userIds.end() && holder->second == peer.id) {
        _userIds.erase(holder);
    }
}

void RoomHall::Handle(Peer& peer, const ClientMessage::WatchLobby&) {
    if (peer.room) {
        Violation(peer);
        return;
    }
    peer.watchingLobby = true;
    OweList(peer);
}

RoomHall::Room* RoomHall::FindQuickRoom(const ClientMessage::Start& message) {
    // The liveliest open room with a seat free, the older of two alike: a quick join meets players. Names choose
    // nothing, so that nobody draws the quick joiners into rooms of their own by naming them first.
    Room* best = nullptr;
    for (auto& [name, room] : _rooms) {
        if (room->password || static_cast<int>(room->players.size()) >= room->maxPlayers || room->nextPlayer > 0xFFFF ||
            !Includes(room->properties, message.properties)) {
            continue;
        }
        if (!best || room->players.size() > best->players.size() ||
            (room->players.size() == best->players.size() && room->startedAt < best->startedAt)) {
            best = room.get();
        }
    }
    return best;
}

RoomHall::Room* RoomHall::FindRoomFor(const ClientMessage::Start& message, RoomEndReason& refusal) {
    if (message.mode == StartMode::QuickJoin) {
        Room* const room = FindQuickRoom(message);
        if (!room) {
            refusal = RoomEndReason::RoomNotFound;
        }
        return room;
    }
    const auto found = _rooms.find(message.roomName);
    if (found == _rooms.end()) {
        refusal = RoomEndReason::RoomNotFound;
        return nullptr;
    }
    Room& room = *found->second;
    if (message.mode == StartMode::Create) {
        refusal = RoomEndReason::InvalidArguments;
        return nullptr;
    }
    if (room.nextPlayer > 0xFFFF) {
        refusal = RoomEndReason::RoomClosed;
        return nullptr;
    }
    if (static_cast<int>(room.players.size()) >= room.maxPlayers) {
        refusal = RoomEndReason::RoomFull;
        return nullptr;
    }
    if (room.password && (!message.password ||
                          CRYPTO_memcmp(room.password->data(), message.password->data(), room.password->size()) != 0)) {
        refusal = RoomEndReason::WrongPassword;
        return nullptr;
    }
    return &room;
}

RoomHall::Room& RoomHall::OpenRoom(std::string name, const ClientMessage::Start& message, std::uint64_t address) {
    auto room = std::make_unique<Room>();
    room->name = name;
    room->openedFrom = address;
    ++_roomsByAddress[address];
    room->maxPlayers = std::clamp<int>(message.maxPlayers, 1, RoomLimits::MaxPlayers);
    room->properties = message.properties;
    room->password = message.password;
    room->startedAt = _now;
    Room& made = *room;
    _rooms.emplace(std::move(name), std::move(room));
    return made;
}

void RoomHall::Handle(Peer& peer, const ClientMessage::Start& message) {
    if (peer.room) {
        Violation(peer);
        return;
    }
    if (message.mode != StartMode::QuickJoin && message.roomName.empty()) {
        Refuse(peer, RoomEndReason::InvalidArguments);
        return;
    }
    RoomEndReason refusal = RoomEndReason::Normal;
    Room* room = FindRoomFor(message, refusal);
    const bool mayCreate = message.mode != StartMode::Join;
    if (!room && mayCreate && refusal == RoomEndReason::RoomNotFound) {
        const auto fromAddress = _roomsByAddress.find(peer.address);
        if (static_cast<int>(_rooms.size()) >= _settings.maxRooms ||
            (fromAddress != _roomsByAddress.end() && fromAddress->second >= _settings.roomsPerAddress)) {
            Refuse(peer, RoomEndReason::ServiceBusy);
            return;
        }
        std::string name = message.roomName;
        if (message.mode == StartMode::QuickJoin) {
            // A quick room has no password, whatever the request carried.
            do {
                name = fmt::format("Room#{:04X}", 0x1000 + (_nameCounter++ % 0xEFFF));
            } while (_rooms.contains(name));
        }
        ClientMessage::Start opened = message;
        if (message.mode == StartMode::QuickJoin) {
            opened.password.reset();
        }
        room = &OpenRoom(std::move(name), opened, peer.address);
    }
    if (!room) {
        Refuse(peer, refusal);
        return;
    }
    Enter(peer, *room);
}

void RoomHall::Enter(Peer& peer, Room& room) {
    peer.watchingLobby = false;
    peer.listDue = false;
    peer.listOwed = false;
    peer.room = &room;
    peer.player = static_cast<PlayerId>(room.nextPlayer++);
    room.players[peer.player] = &peer;
    if (room.master == NoPlayer) {
        room.master = peer.player;
    }
    ServerMessage::Joined joined{
        .room = room.Entry(), .localPlayer = peer.player, .master = room.master, .tick = Tick(room)};
    for (const auto& [id, other] : room.players) {
        joined.players.push_back({id, other->userId});
    }
    for (const auto& [id, record] : room.objects) {
        joined.objects.push_back(record);
    }
    QueueToRoom(room, true, ServerMessage::PlayerJoined{{peer.player, peer.userId}}, peer.player);
    Queue(peer, true, std::move(joined));
    _listChanged = _listStale = true;
}

void RoomHall::Leave(Peer& peer) {
    Room* room = std::exchange(peer.room, nullptr);
    peer.watchingLobby = false;
    if (!room) {
        return;
    }
    const PlayerId leaving = std::exchange(peer.player, NoPlayer);
    room->players.erase(leaving);
    std::erase_if(room->grants, [leaving](const auto& grant) { return grant.second.player == leaving; });
    _listChanged = _listStale = true;
    if (room->players.empty()) {
        CloseRoom(*room);
        return;
    }
    QueueToRoom(*room, true, ServerMessage::PlayerLeft{leaving});
    if (room->master == leaving) {
        room->master = room->players.begin()->first;
        QueueToRoom(*room, true, ServerMessage::MasterChanged{room->master});
    }
    for (auto it = room->objects.begin(); it != room->objects.end();) {
        ObjectRecord& record = it->second;
        const bool held = record.authority == leaving;
        if ((held || Spawner(record.object) == leaving) && record.rule == AuthorityRule::DespawnWithHolder) {
            QueueToRoom(*room, true, ServerMessage::Despawned{record.object});
            it = room->objects.erase(it);
            continue;
        }
        if (held) {
            record.authority = record.rule == AuthorityRule::PassToMaster ? room->master : NoPlayer;
            QueueToRoom(*room, true, ServerMessage::Authority{record.object, record.authority});
        }
        ++it;
    }
}

void RoomHall::Handle(Peer& peer, const ClientMessage::Spawn& message) {
    const ObjectRecord& wanted = message.record;
    if (!peer.room || Spawner(wanted.object) != peer.player || (wanted.object & 0xFFFF) == 0) {
        Violation(peer);
        return;
    }
    Room& room = *peer.room;
    const auto owned =
        std::ranges::count_if(room.objects, [&](const auto& pair) { return Spawner(pair.first) == peer.player; });
    // A referee is the master's: one that another player made could answer every seat request in the room, whatever
    // its rule, as every client takes the referee's template for the room's referee. And it passes to the next master.
    const bool referee = wanted.templateKey == RefereeTemplateKey || wanted.rule == AuthorityRule::PassToMaster;
    if (owned >= RoomLimits::MaxObjectsPerPlayer || room.objects.contains(wanted.object) ||
        (referee && (peer.player != room.master || wanted.rule != AuthorityRule::PassToMaster))) {
        Violation(peer);
        return;
    }
    ObjectRecord record = wanted;
    record.authority = peer.player;
    record.teleports = 0;
    room.objects.emplace(record.object, record);
    QueueToRoom(room, true, ServerMessage::Spawned{std::move(record)}, peer.player);
}

ObjectRecord* RoomHall::FindObject(Peer& peer, ObjectId object) {
    if (!peer.room) {
        Violation(peer); // objects are spoken of in a room only
        return nullptr;
    }
    const auto found = peer.room->objects.find(object);
    return found != peer.room->objects.end() ? &found->second : nullptr;
}

void RoomHall::Handle(Peer& peer, ClientMessage::State& message) {
    ObjectRecord* const found = FindObject(peer, message.state.object);
    if (!found || found->authority != peer.player) {
        return; // authority may have moved since the holder wrote this: not a fault, only too late
    }
    ObjectRecord& record = *found;
    const ObjectState& state = message.state;
    // A tick from the far future would hide the states of whoever holds the object next.
    if (state.firstWord + state.words.size() > record.words.size() || state.tick > Tick(*peer.room) + TicksAhead) {
        Violation(peer);
        return;
    }
    RoomWire::ApplyState(record, state);
    // The fan-out to the room is what costs the server; beyond a game's pace it is shed, and a late joiner still
    // finds the object as it was last written.
    if (TakeRelayBytes(peer, _packetBytes)) {
        QueueToRoom(*peer.room, false, ServerMessage::State{std::move(message.state)}, peer.player);
    } else {
        peer.overPaceUntil = _now + OverPaceSeconds;
    }
}

void RoomHall::Handle(Peer& peer, const ClientMessage::Despawn& message) {
    const ObjectRecord* const found = FindObject(peer, message.object);
    if (!found || found->authority != peer.player) {
        return;
    }
    peer.room->objects.erase(message.object);
    peer.room->grants.erase(message.object);
    QueueToRoom(*peer.room, true, ServerMessage::Despawned{message.object}, peer.player);
}

void RoomHall::Handle(Peer& peer, const ClientMessage::RequestAuthority& message) {
    ObjectRecord* const found = FindObject(peer, message.object);
    if (!found) {
        return;
    }
    Room& room = *peer.room;
    ObjectRecord& record = *found;
    // Decided here and now: the holder is not asked, as it may be stalled.
    if (record.authority == peer.player || !MayTakeAuthority(peer, room, record)) {
        Queue(peer, true, ServerMessage::Authority{record.object, record.authority});
        return;
    }
    room.grants.erase(record.object); // a grant is good for one taking
    record.authority = peer.player;
    QueueToRoom(room, true, ServerMessage::Authority{record.object, record.authority});
}

bool RoomHall::MayTakeAuthority(const Peer& peer, const Room& room, const ObjectRecord& record) {
    switch (record.rule) {
    case AuthorityRule::DespawnWithHolder:
        return Spawner(record.object) == peer.player;
    case AuthorityRule::PassToMaster:
        return peer.player == room.master;
    case AuthorityRule::StayWithoutHolder:
        break;
    }
    // The master's own referee decides the seats, so its word for itself needs no grant (and its orphan round takes
    // the cars of players who left). Anyone else takes a car only with the referee's grant, never on asking alone:
    // the holder may be driving it.
    if (peer.player == room.master) {
        return true;
    }
    const auto grant = room.grants.find(record.object);
    return grant != room.grants.end() && grant->second.player == peer.player && grant->second.until > _now;
}

void RoomHall::Handle(Peer& peer, const ClientMessage::GrantAuthority& message) {
    const ObjectRecord* const found = FindObject(peer, message.object);
    if (!found) {
        return;
    }
    Room& room = *peer.room;
    // Only the master's referee hands out seats, and only of cars, to a player in the room. Any other grant counts
    // for nothing.
    if (peer.player != room.master || found->rule != AuthorityRule::StayWithoutHolder ||
        !room.players.contains(message.player)) {
        return;
    }
    room.grants[message.object] = {.player = message.player, .until = _now + GrantSeconds};
}

void RoomHall::Handle(Peer& peer, const ClientMessage::Rpc& message) {
    const ObjectRecord* const found = FindObject(peer, message.object);
    if (!found) {
        return;
    }
    Room& room = *peer.room;
    const ObjectRecord& record = *found;
    PlayerId target = message.target;
    if (target == NoPlayer) {
        target = record.authority;
    } else if (record.authority != peer.player) {
        return; // only the object's state authority speaks to one player
    }
    const auto receiver = room.players.find(target);
    if (target == peer.player || receiver == room.players.end()) {
        return;
    }
    Queue(*receiver->second, true, ServerMessage::Rpc{message.object, message.key, peer.player, message.payload});
}

void RoomHall::Handle(Peer& peer, const ClientMessage::Ping& message) {
    // In a room the answer carries the room's clock, which the client's own keeps track of.
    const std::uint32_t roomMs =
        peer.room ? static_cast<std::uint32_t>(std::floor((_now - peer.room->startedAt) * 1000.0)) : 0;
    Queue(peer, true, ServerMessage::Pong{message.nonce, roomMs});
}

std::uint32_t RoomHall::Tick(const Room& room) const {
    return static_cast<std::uint32_t>(std::floor((_now - room.startedAt) * RoomLimits::TickRate));
}

void RoomHall::MarkPending(Peer& peer) {
    if (!peer.pending) {
        peer.pending = true;
        if (peer.group >= static_cast<int>(_pending.size())) {
            _pending.resize(static_cast<std::size_t>(peer.group) + 1);
        }
        _pending[static_cast<std::size_t>(peer.group)].push_back(peer.id);
    }
}

std::vector<std::uint8_t>& RoomHall::Outgoing(Peer& peer, bool reliable) {
    MarkPending(peer);
    return reliable ? peer.reliable : peer.unreliable;
}

void RoomHall::Queue(Peer& peer, bool reliable, const ServerMessageAny& message) {
    RoomWire::Append(Outgoing(peer, reliable), message);
}

void RoomHall::QueueToRoom(Room& room, bool reliable, const ServerMessageAny& message, PlayerId except) {
    // Encoded once for the whole room, into a buffer that keeps its room from message to message.
    _encoded.clear();
    RoomWire::Append(_encoded, message);
    for (const auto& [id, peer] : room.players) {
        if (id != except) {
            std::vector<std::uint8_t>& bundle = Outgoing(*peer, reliable);
            bundle.insert(bundle.end(), _encoded.begin(), _encoded.end());
        }
    }
}

void RoomHall::CloseRoom(Room& room) {
    if (const auto opened = _roomsByAddress.find(room.openedFrom);
        opened != _roomsByAddress.end() && --opened->second <= 0) {
        _roomsByAddress.erase(opened);
    }
    _rooms.erase(_rooms.find(room.name));
}

ServerMessage::RoomList RoomHall::ListRooms() const {
    // The server chooses what a watcher sees, never the rooms' names: the rooms where a joiner finds players and a
    // seat first, the older of two alike, and of one address only a few before every address has had its share.
    std::vector<const Room*> ranked;
    ranked.reserve(_rooms.size());
    for (const auto& [name, room] : _rooms) {
        ranked.push_back(room.get());
    }
    const auto hasSeat = [](const Room* room) {
        return static_cast<int>(room->players.size()) < room->maxPlayers && room->nextPlayer <= 0xFFFF;
    };
    std::ranges::sort(ranked, [&](const Room* a, const Room* b) {
        if (hasSeat(a) != hasSeat(b)) {
            return hasSeat(a);
        }
        if (a->players.size() != b->players.size()) {
            return a->players.size() > b->players.size();
        }
        if (a->startedAt != b->startedAt) {
            return a->startedAt < b->startedAt;
        }
        return a->name < b->name;
    });
    std::vector<const Room*> listed;
    std::unordered_map<std::uint64_t, int> shown;
    std::vector<const Room*> beyondShare;
    for (const Room* room : ranked) {
        if (listed.size() == ListedRooms) {
            break;
        }
        (++shown[room->openedFrom] <= ListedPerAddress ? listed : beyondShare).push_back(room);
    }
    for (const Room* room : beyondShare) {
        if (listed.size() == ListedRooms) {
            break;
        }
        listed.push_back(room);
    }
    ServerMessage::RoomList list;
    list.rooms.reserve(listed.size());
    for (const Room* room : listed) {
        list.rooms.push_back(room->Entry());
    }
    return list;
}

const std::vector<std::uint8_t>& RoomHall::CurrentList() {
    if (std::exchange(_listStale, false)) {
        _encodedList.clear();
        RoomWire::Append(_encodedList, ListRooms());
    }
    return _encodedList;
}

void RoomHall::PushRoomList() {
    _listChanged = false;
    _lastListPush = _now;
    for (auto& [id, peer] : _peers) {
        if (peer->watchingLobby && !peer->dropped) {
            OweList(*peer);
        }
    }
}

void RoomHall::OweList(Peer& peer) {
    if (peer.listInFlight) {
        peer.listOwed = true; // whichever list is newest when that one is in goes next
        return;
    }
    peer.listDue = true;
    MarkPending(peer);
}

} // namespace tolvane
