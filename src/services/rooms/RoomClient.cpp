#include "services/rooms/RoomClient.h"

#include "engine/async/Workers.h"
#include "services/rooms/EnetLibrary.h"

#include <algorithm>
#include <enet/enet.h>
#include <fmt/format.h>
#include <utility>

#include <chrono>
#include <cmath>
#include <deque>
#include <optional>
#include <stdexcept>

namespace tolvane {
namespace {

constexpr double StartTimeout = 10.0;              // s, from the first packet to the room or the list
constexpr std::size_t BacklogLimit = 4 << 20;      // bytes of reliable messages kept while the main loop stalls
constexpr int RefreshTicks = RoomLimits::TickRate; // a holder sends all its words once a second, for a lost change
constexpr double ClockPingInterval = 0.5;          // s between the pings that keep the room clock
constexpr double ClockTripTolerance = 0.015;       // s over the fastest recent round trip that a ping may take
constexpr double ClockSnapSeconds = 0.25;          // an error beyond it is set right at once
constexpr int ClockSmoothing = 8;                  // a settled clock moves by an eighth of each error
constexpr double ClockSlewRate = 0.05;             // s that a correction moves the clock in a second, at most
constexpr double LobbyPingInterval = 0.5;          // s between the pings by which a lobby watches its server
constexpr double LobbySilenceLimit = 2.0;          // s that a lobby's ping may go unanswered before the server is gone

struct Arrival {
    int channel = 0;
    std::vector<std::uint8_t> bytes;
};

} // namespace

// The link

struct RoomLink::Connection {
    EnetLibrary library;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::deque<Arrival> backlog;
    std::size_t backlogBytes = 0;
    bool overflowed = false;
    bool connected = false;

    ~Connection() {
        if (peer) {
            enet_peer_disconnect_now(peer, 0);
        }
        if (host) {
            enet_host_destroy(host);
        }
    }

    std::uint32_t Milliseconds() const {
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    }

    void Keep(int channel, ENetPacket* packet) {
        if (channel == StateChannel) {
            // A newer state replaces it anyway.
        } else if (backlogBytes + packet->dataLength > BacklogLimit) {
            overflowed = true;
        } else {
            backlogBytes += packet->dataLength;
            backlog.push_back({channel, {packet->data, packet->data + packet->dataLength}});
        }
        enet_packet_destroy(packet);
    }
};

RoomLink::RoomLink() = default;
RoomLink::~RoomLink() = default;

bool RoomLink::IsConnected() const {
    const std::lock_guard lock(_lock);
    return _connection && _connection->connected && _connection->peer->state == ENET_PEER_STATE_CONNECTED;
}

int RoomLink::SocketHandle() const {
    const std::lock_guard lock(_lock);
    return _connection && _connection->host ? static_cast<int>(_connection->host->socket) : -1;
}

std::uint32_t RoomLink::ConnectionTimeMs() const {
    const std::lock_guard lock(_lock);
    return _connection ? _connection->Milliseconds() : 0;
}

std::uint32_t RoomLink::RoundTripMs() const {
    const std::lock_guard lock(_lock);
    return _connection && _connection->peer ? _connection->peer->roundTripTime : 0;
}

std::uint32_t RoomLink::LastSendTimeMs() const {
    return _lastSendMs.load(std::memory_order_acquire);
}

void RoomLink::SendAcknowledgementsOnly() {
    const std::lock_guard lock(_lock);
    if (!_connection || !_connection->connected) {
        return;
    }
    // Without an event to fill, the library queues what it receives instead of handing it out; it is taken off
    // here, so that a long stall keeps no more than the backlog's limit.
    enet_host_service(_connection->host, nullptr, 0);
    enet_uint8 channel = 0;
    while (ENetPacket* packet = enet_peer_receive(_connection->peer, &channel)) {
        _connection->Keep(channel, packet);
    }
}

void RoomLink::Disconnect() {
    const std::lock_guard lock(_lock);
    if (_connection && _connection->connected) {
        enet_peer_disconnect_now(_connection->peer, 0);
        _connection->connected = false;
    }
}

// Objects

RoomObject::RoomObject(RoomClient& client, ObjectRecord record)
    : _client(client), _record(std::move(record)), _seen(_record.words) {}

bool RoomObject::HasStateAuthority() const {
    return _record.authority != NoPlayer && _record.authority == _client.LocalPlayer();
}

std::uint32_t RoomObject::Word(int index) const {
    if (index < 0 || index >= WordCount()) {
        throw std::logic_error(fmt::format("object {} has no word {}", Id(), index));
    }
    return _record.words[static_cast<std::size_t>(index)];
}

void RoomObject::SetWord(int index, std::uint32_t value) {
    if (!HasStateAuthority()) {
        throw std::logic_error(fmt::format("object {} is written by its state authority only", Id()));
    }
    if (index < 0 || index >= WordCount()) {
        throw std::logic_error(fmt::format("object {} has no word {}", Id(), index));
    }
    std::uint32_t& word = _record.words[static_cast<std::size_t>(index)];
    if (word != value) {
        word = value;
        _dirtyFirst = _dirtyFirst < 0 ? index : std::min(_dirtyFirst, index);
        _dirtyLast = std::max(_dirtyLast, index);
        _client.MarkUnseen(*this);
    }
}

void RoomObject::SetPose(const Pose& pose, bool teleport) {
    if (!HasStateAuthority()) {
        throw std::logic_error(fmt::format("object {} is moved by its state authority only", Id()));
    }
    _record.pose = pose;
    _poseDirty = true;
    if (teleport) {
        ++_record.teleports;
    }
}

// The client

RoomClient::RoomClient(RoomsConfig config) : _config(std::move(config)), _link(std::make_shared<RoomLink>()) {}

RoomClient::~RoomClient() {
    const std::lock_guard lock(_link->_lock);
    _link->_connection.reset();
}

Task<RoomStartResult> RoomClient::JoinLobbyAsync(RoomAuthValues auth, std::string region, CancellationToken token) {
    return Begin(Phase::Lobby, std::move(auth), std::move(region), token);
}

Task<RoomStartResult> RoomClient::StartAsync(RoomStartArgs args, CancellationToken token) {
    _start = args;
    return Begin(Phase::Room, std::move(args.auth), std::move(args.region), token);
}

Task<RoomStartResult> RoomClient::Begin(Phase goal, RoomAuthValues auth, std::string region, CancellationToken token) {
    if (_phase != Phase::Idle) {
        throw std::logic_error("a room client makes one connection; make another client for the next");
    }
    const RoomRegion* endpoint =
        region.empty() ? (_config.regions.empty() ? nullptr : &_config.regions.front()) : _config.FindRegion(region);
    if (!endpoint) {
        return Task<RoomStartResult>::FromResult(
            {.ok = false, .reason = RoomEndReason::InvalidArguments, .errorText = "no such region"});
    }
    _region = endpoint->code;
    _auth = std::move(auth);
    _goal = goal;
    _token = token;
    _deadline = Now() + StartTimeout;
    _pending.emplace();
    _background = std::make_shared<BackgroundWork>();

    auto connection = std::make_unique<RoomLink::Connection>();
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, endpoint->host.c_str()) != 0 &&
        enet_address_set_host(&address, endpoint->host.c_str()) != 0) {
        _phase = Phase::Connecting;
        Close(RoomEndReason::ConnectionFailed, "the region's host can't be resolved");
        return _pending->GetTask();
    }
    address.port = static_cast<enet_uint16>(endpoint->port);
    connection->host = enet_host_create(nullptr, 1, RoomChannels, 0, 0);
    connection->peer = connection->host ? ConnectToRooms(*connection->host, address, RoomChannels) : nullptr;
    _phase = Phase::Connecting;
    if (!connection->peer) {
        Close(RoomEndReason::ConnectionFailed, "no UDP socket");
        return _pending->GetTask();
    }
    {
        const std::lock_guard lock(_link->_lock);
        _link->_connection = std::move(connection);
    }
    return _pending->GetTask();
}

void RoomClient::Shutdown(RoomEndReason reason) {
    Close(reason, {});
    if (_pending && _pending->IsDone()) {
        _pending.reset();
    }
}

void RoomClient::Update() {
    if (_phase == Phase::Idle || _phase == Phase::Closed) {
        return;
    }
    std::vector<Arrival> arrivals;
    bool lost = false;
    std::optional<RoomEndReason> lostFor; // what the server said when it ended the connection itself
    bool overflowed = false;
    {
        const std::lock_guard lock(_link->_lock);
        RoomLink::Connection& connection = *_link->_connection;
        for (Arrival& kept : connection.backlog) {
            arrivals.push_back(std::move(kept));
        }
        connection.backlog.clear();
        connection.backlogBytes = 0;
        overflowed = std::exchange(connection.overflowed, false);
        ENetEvent event{};
        while (enet_host_service(connection.host, &event, 0) > 0) {
            switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connection.connected = true;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                arrivals.push_back(
                    {event.channelID, {event.packet->data, event.packet->data + event.packet->dataLength}});
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                lost = true;
                lostFor = DisconnectReason(event.data);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
            }
        }
        lost = lost || (_phase != Phase::Connecting && !connection.connected);
    }
    if (_phase == Phase::Connecting && _link->IsConnected()) {
        _phase = Phase::Greeting;
        Send(ClientMessage::Hello{_auth.Parameter("userid"), _auth.Parameter("ts"), _auth.Parameter("hmac")}, true);
    }
    if (!arrivals.empty()) {
        _lobbyUnansweredSince = 0.0; // anything at all says that the server is there
    }
    for (const Arrival& arrival : arrivals) {
        if (_phase == Phase::Closed) {
            break;
        }
        std::optional<std::vector<ServerMessageAny>> messages = RoomWire::DecodeServer(arrival.bytes);
        if (!messages) {
            Close(RoomEndReason::ProtocolViolation, "the server sent a packet that can't be read");
            break;
        }
        for (const ServerMessageAny& message : *messages) {
            if (_phase == Phase::Closed) {
                break;
            }
            Handle(message);
        }
    }
    if (overflowed) {
        Close(RoomEndReason::ConnectionTimeout, "too much arrived while the game stood still");
    } else if (lost && _phase != Phase::Closed && lostFor) {
        Close(*lostFor, std::string(RoomEndReasonName(*lostFor)));
    } else if (lost && _phase != Phase::Closed) {
        Close(_phase == Phase::Connecting ? RoomEndReason::ConnectionFailed : RoomEndReason::Disconnected,
              "the connection ended");
    } else if (_pending && !_pending->IsDone() && _token.IsCancelled()) {
        Close(RoomEndReason::Cancelled, {});
    } else if (_pending && !_pending->IsDone() && Now() > _deadline) {
        Close(RoomEndReason::ConnectionTimeout, "the service did not answer in time");
    } else if (IsInLobby() && LobbyWentSilent()) {
        // The library itself would wait far longer: a lobby that shows the rooms of a server that is gone misleads.
        Close(RoomEndReason::ConnectionTimeout, "the service stopped answering");
    }
    if (_phase == Phase::Room) {
        PingForClock();
        SlewClock();
        RunTicks();
    }
    if (_phase != Phase::Closed) {
        const std::lock_guard lock(_link->_lock);
        enet_host_flush(_link->_connection->host);
        _link->_lastSendMs.store(_link->_connection->Milliseconds(), std::memory_order_release);
    }
    if (_phase == Phase::Room) {
        RenderPass();
    }
}

void RoomClient::Handle(const ServerMessageAny& message) {
    if (std::holds_alternative<ServerMessage::Welcome>(message)) {
        if (_phase != Phase::Greeting) {
            return;
        }
        if (_goal == Phase::Lobby) {
            _phase = Phase::Lobby;
            Send(ClientMessage::WatchLobby{}, true);
        } else {
            _phase = Phase::Starting;
            ClientMessage::Start start{
                .mode = _start.mode,
                .roomName = _start.roomName,
                .maxPlayers = static_cast<std::uint8_t>(std::clamp(_start.maxPlayers, 1, RoomLimits::MaxPlayers)),
                .properties = _start.properties};
            if (!_start.password.empty()) {
                start.password = RoomAuth::ProvePassword(_start.roomName, _start.password);
            }
            Send(start, true);
            _startSentAt = Now();
        }
    } else if (const auto* refused = std::get_if<ServerMessage::Refused>(&message)) {
        Close(refused->reason, std::string(RoomEndReasonName(refused->reason)));
    } else if (const auto* list = std::get_if<ServerMessage::RoomList>(&message)) {
        if (_phase != Phase::Lobby) {
            return;
        }
        _roomList = list->rooms;
        if (_pending && !_pending->IsDone()) {
            Finish({.ok = true});
        }
        RoomListUpdated.Invoke();
    } else if (const auto* joined = std::get_if<ServerMessage::Joined>(&message)) {
        if (_phase == Phase::Starting) {
            Apply(*joined);
        }
    } else if (_phase != Phase::Room) {
        return;
    } else if (const auto* state = std::get_if<ServerMessage::State>(&message)) {
        Apply(*state);
    } else if (const auto* spawned = std::get_if<ServerMessage::Spawned>(&message)) {
        AddObject(spawned->record);
    } else if (const auto* despawned = std::get_if<ServerMessage::Despawned>(&message)) {
        RemoveObject(despawned->object);
    } else if (const auto* authority = std::get_if<ServerMessage::Authority>(&message)) {
        if (RoomObject* object = FindObject(authority->object);
            object && object->_record.authority != authority->holder) {
            object->_record.authority = authority->holder;
            object->_record.tick = 0; // the new holder's clock counts from here on
            object->_dirtyFirst = object->_dirtyLast = -1;
            object->_poseDirty = false;
            AuthorityChanged.Invoke(*object);
        }
    } else if (const auto* entered = std::get_if<ServerMessage::PlayerJoined>(&message)) {
        if (!IsPlayerActive(entered->player.id)) {
            _players.push_back(entered->player);
            PlayerJoined.Invoke(entered->player);
        }
    } else if (const auto* left = std::get_if<ServerMessage::PlayerLeft>(&message)) {
        if (std::erase_if(_players, [&](const RoomPlayer& player) { return player.id == left->player; }) > 0) {
            PlayerLeft.Invoke(left->player);
        }
    } else if (const auto* master = std::get_if<ServerMessage::MasterChanged>(&message)) {
        _master = master->master;
        MasterChanged.Invoke(_master);
    } else if (const auto* rpc = std::get_if<ServerMessage::Rpc>(&message)) {
        RpcReceived.Invoke(RoomRpc{rpc->object, rpc->key, rpc->sender, rpc->payload});
    } else if (const auto* pong = std::get_if<ServerMessage::Pong>(&message)) {
        TrackClock(*pong);
    }
}

void RoomClient::Apply(const ServerMessage::Joined& joined) {
    _phase = Phase::Room;
    _room = joined.room;
    _localPlayer = joined.localPlayer;
    _master = joined.master;
    _players = joined.players;
    _nextObject = 1;
    // The start went out and the room came back: half of that is the guess at how old the room's tick is. The pings
    // that follow set it right.
    const double halfTrip = _startSentAt > 0.0 ? (Now() - _startSentAt) / 2.0 : 0.0;
    _clockTick = joined.tick;
    _clockStart = Now() - halfTrip;
    _ranTick = joined.tick;
    _clockPings = {};
    _clockTrips = {};
    _clockAnswers = 0;
    _clockSamples = 0;
    _clockCorrection = 0.0;
    _nextClockPing = _lastSlew = Now();
    Finish({.ok = true});
    for (const ObjectRecord& record : joined.objects) {
        AddObject(record);
    }
}

void RoomClient::AddObject(const ObjectRecord& record) {
    if (_objects.contains(record.object)) {
        return;
    }
    auto made = std::unique_ptr<RoomObject>(new RoomObject(*this, record));
    RoomObject& object = *made;
    _objects.emplace(record.object, std::move(made));
    ObjectSpawned.Invoke(object);
}

void RoomClient::Apply(const ServerMessage::State& message) {
    const ObjectState& state = message.state;
    RoomObject* object = FindObject(state.object);
    if (!object || object->HasStateAuthority() || state.tick < object->_record.tick ||
        state.firstWord + state.words.size() > object->_record.words.size()) {
        return; // late, out of order, or from before an authority change
    }
    RoomWire::ApplyState(object->_record, state);
    if (!state.words.empty()) {
        MarkUnseen(*object);
    }
    if (state.pose) {
        ++object->_posesReceived;
    }
}

void RoomClient::Finish(RoomStartResult result) {
    if (!_pending || _pending->IsDone()) {
        return;
    }
    // Resumes the waiter inside: it may shut this client down or drop it, so nothing of it is touched after.
    const TaskSource<RoomStartResult> source = *_pending;
    if (!result.ok && result.reason == RoomEndReason::Cancelled) {
        source.Cancel();
    } else {
        source.Complete(std::move(result));
    }
}

void RoomClient::Close(RoomEndReason reason, std::string text) {
    if (_phase == Phase::Idle || _phase == Phase::Closed) {
        return;
    }
    _phase = Phase::Closed;
    {
        const std::lock_guard lock(_link->_lock);
        if (_link->_connection && _link->_connection->host) {
            enet_host_flush(_link->_connection->host);
        }
        _link->_connection.reset();
    }
    _background.reset();
    _objects.clear();
    _unseen.clear();
    _players.clear();
    _roomList.clear();
    ShutDown.Invoke(reason);
    Finish({.ok = false, .reason = reason, .errorText = std::move(text)});
}

void RoomClient::Send(const ClientMessageAny& message, bool reliable) {
    const std::vector<std::uint8_t> bytes = RoomWire::Encode(message);
    const std::lock_guard lock(_link->_lock);
    if (!_link->_connection || !_link->_connection->connected) {
        return;
    }
    ENetPeer* peer = _link->_connection->peer;
    // What goes unreliably must go as one datagram: a larger packet the library would send as reliable fragments.
    // A client's message is far smaller than the smallest datagram a connection may agree on, so this never drops a
    // message of the game's.
    static_assert(RoomLimits::MaxClientPacket <= ENET_PROTOCOL_MINIMUM_MTU - sizeof(ENetProtocolHeader) -
                                                     sizeof(ENetProtocolSendFragment) - sizeof(enet_uint32));
    if (!reliable && bytes.size() > WholeDatagramBytes(*peer)) {
        return;
    }
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                            reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet && enet_peer_send(peer, reliable ? ReliableChannel : StateChannel, packet) != 0) {
        enet_packet_destroy(packet);
    }
}

void RoomClient::PingForClock() {
    const double now = Now();
    if (now < _nextClockPing) {
        return;
    }
    _nextClockPing = now + ClockPingInterval;
    const std::uint32_t nonce = ++_clockPingCount;
    _clockPings[nonce % _clockPings.size()] = {nonce, now};
    Send(ClientMessage::Ping{nonce}, false);
}

bool RoomClient::LobbyWentSilent() {
    const double now = Now();
    if (_lobbyUnansweredSince > 0.0 && now - _lobbyUnansweredSince > LobbySilenceLimit) {
        return true;
    }
    if (now >= _nextLobbyPing) {
        _nextLobbyPing = now + LobbyPingInterval;
        if (_lobbyUnansweredSince <= 0.0) {
            _lobbyUnansweredSince = now;
        }
        Send(ClientMessage::Ping{0}, false);
    }
    return false;
}

void RoomClient::TrackClock(const ServerMessage::Pong& pong) {
    ClockPing& ping = _clockPings[pong.nonce % _clockPings.size()];
    if (_phase != Phase::Room || ping.nonce != pong.nonce || ping.sentAt <= 0.0) {
        return;
    }
    const double now = Now();
    const double trip = now - std::exchange(ping.sentAt, 0.0);
    _clockTrips[_clockAnswers++ % _clockTrips.size()] = trip;
    const auto kept = _clockTrips.begin() + std::min<std::size_t>(_clockAnswers, _clockTrips.size());
    const double fastest = *std::min_element(_clockTrips.begin(), kept);
    // An answer that was held up (a resend, a queue, one slow way) says little about when it left: only those close
    // to the fastest round trip of late are trusted, and half of it is taken for the way back.
    if (trip > fastest + ClockTripTolerance) {
        return;
    }
    const double error = pong.roomMs / 1000.0 + trip / 2.0 - RoomSecondsAt(now);
    // The first answer sets the clock, which the join could only guess; later ones nudge it, slewed in rather than
    // stepped, so that jitter left over moves it by fractions of a ms and what is drawn from the clock never jumps
    // with it. Ticks already run are never run again: a clock set back only holds the next tick a little.
    // An answer held up on one way, as a resent one is, puts the clock off by up to half its round trip; so one that
    // comes markedly faster than the answer that set the clock knows better, and sets it again as a first answer
    // does, where nudges by an eighth would take half a minute to undo the error.
    const bool faster = trip + ClockTripTolerance < _clockSetTrip;
    if (_clockSamples == 0 || faster || std::abs(error) > ClockSnapSeconds) {
        _clockStart -= error;
        _clockCorrection = 0.0;
        _clockSamples = faster ? 0 : _clockSamples;
        _clockSetTrip = trip;
    } else {
        _clockCorrection = error / std::min(_clockSamples + 1, ClockSmoothing);
    }
    _clockSetTrip = std::min(_clockSetTrip, trip);
    ++_clockSamples;
}

void RoomClient::SlewClock() {
    const double now = Now();
    const double step =
        std::clamp(_clockCorrection, -ClockSlewRate * (now - _lastSlew), ClockSlewRate * (now - _lastSlew));
    _lastSlew = now;
    _clockStart -= step;
    _clockCorrection -= step;
}

double RoomClient::RoomSecondsAt(double now) const {
    return static_cast<double>(_clockTick) / RoomLimits::TickRate + (now - _clockStart);
}

double RoomClient::RoomSeconds() const {
    return _phase == Phase::Room ? RoomSecondsAt(Now()) : 0.0;
}

void RoomClient::RunTicks() {
    const auto target =
        _clockTick + static_cast<std::uint32_t>(std::floor((Now() - _clockStart) * RoomLimits::TickRate));
    // After a stall the missed ticks are not made up for: the room has moved on.
    if (target > _ranTick + 8) {
        _ranTick = target - 1;
    }
    while (_ranTick < target && _phase == Phase::Room) {
        ++_ranTick;
        Ticked.Invoke(_ranTick);
        if (_phase == Phase::Room) {
            SendStates(_ranTick);
        }
    }
}

void RoomClient::SendStates(std::uint32_t tick) {
    for (auto& [id, object] : _objects) {
        if (!object->HasStateAuthority()) {
            continue;
        }
        const bool refresh = (tick + id) % RefreshTicks == 0;
        if (!refresh && !object->_poseDirty && object->_dirtyFirst < 0) {
            continue;
        }
        ObjectRecord& record = object->_record;
        ObjectState state{.object = id, .tick = tick};
        if (refresh || object->_poseDirty) {
            state.pose = record.pose;
            state.teleports = static_cast<std::uint8_t>(record.teleports);
        }
        const int first = refresh ? 0 : std::max(object->_dirtyFirst, 0);
        const int last = refresh ? object->WordCount() - 1 : object->_dirtyLast;
        state.firstWord = static_cast<std::uint8_t>(first);
        if (last >= first) {
            state.words.assign(record.words.begin() + first, record.words.begin() + last + 1);
        }
        record.tick = tick;
        object->_dirtyFirst = object->_dirtyLast = -1;
        object->_poseDirty = false;
        Send(ClientMessage::State{std::move(state)}, false);
    }
}

void RoomClient::RenderPass() {
    // Only the objects whose words were written since the last pass: a full room has hundreds of words, and few
    // change between two frames. A handler may write or despawn; what it writes is listed for the next pass.
    std::vector<ObjectId> ids;
    ids.swap(_unseen);
    for (const ObjectId id : ids) {
        RoomObject* object = FindObject(id);
        if (object) {
            object->_unseen = false;
        }
        for (int i = 0; object && i < object->WordCount(); ++i) {
            const std::uint32_t now = object->_record.words[static_cast<std::size_t>(i)];
            if (object->_seen[static_cast<std::size_t>(i)] != now) {
                object->_seen[static_cast<std::size_t>(i)] = now;
                object->WordChanged.Invoke(i);
                object = FindObject(id);
            }
        }
    }
}

void RoomClient::MarkUnseen(RoomObject& object) {
    if (!object._unseen) {
        object._unseen = true;
        _unseen.push_back(object.Id());
    }
}

bool RoomClient::IsRunning() const {
    // The lobby runs from its first room list on, which is when its start ends.
    return (_phase == Phase::Lobby && (!_pending || _pending->IsDone())) || _phase == Phase::Room;
}

bool RoomClient::IsInLobby() const {
    return _phase == Phase::Lobby && IsRunning();
}

bool RoomClient::IsInRoom() const {
    return _phase == Phase::Room;
}

bool RoomClient::IsPlayerActive(PlayerId player) const {
    return player != NoPlayer && std::ranges::any_of(_players, [&](const RoomPlayer& p) { return p.id == player; });
}

float RoomClient::TickAlpha() const {
    if (_phase != Phase::Room) {
        return 0.0f;
    }
    const double ticks = (Now() - _clockStart) * RoomLimits::TickRate + _clockTick - _ranTick;
    return static_cast<float>(std::clamp(ticks, 0.0, 1.0));
}

RoomObject& RoomClient::Spawn(std::uint32_t templateKey, AuthorityRule rule, const Pose& pose,
                              std::vector<std::uint32_t> words) {
    const auto owned =
        std::ranges::count_if(_objects, [&](const auto& pair) { return pair.second->Spawner() == _localPlayer; });
    if (_phase != Phase::Room || owned >= RoomLimits::MaxObjectsPerPlayer || _nextObject > 0xFFFF ||
        words.size() > RoomLimits::MaxWords) {
        throw std::logic_error("no object can be spawned now: outside a room, or too many");
    }
    ObjectRecord record{.object = (static_cast<ObjectId>(_localPlayer) << 16) | _nextObject++,
                        .templateKey = templateKey,
                        .rule = rule,
                        .authority = _localPlayer,
                        .tick = _ranTick,
                        .pose = pose,
                        .words = std::move(words)};
    Send(ClientMessage::Spawn{record}, true);
    auto made = std::unique_ptr<RoomObject>(new RoomObject(*this, std::move(record)));
    RoomObject& object = *made;
    _objects.emplace(object.Id(), std::move(made));
    ObjectSpawned.Invoke(object);
    return object;
}

void RoomClient::Despawn(RoomObject& object) {
    if (!object.HasStateAuthority()) {
        throw std::logic_error(fmt::format("object {} is despawned by its state authority only", object.Id()));
    }
    Send(ClientMessage::Despawn{object.Id()}, true);
    RemoveObject(object.Id());
}

void RoomClient::RequestStateAuthority(RoomObject& object) {
    if (!object.HasStateAuthority()) {
        Send(ClientMessage::RequestAuthority{object.Id()}, true);
    }
}

void RoomClient::GrantStateAuthority(ObjectId object, PlayerId player) {
    if (_phase == Phase::Room) {
        Send(ClientMessage::GrantAuthority{object, player}, true); // before the answer that tells the player
    }
}

RoomObject* RoomClient::FindObject(ObjectId id) {
    const auto found = _objects.find(id);
    return found == _objects.end() ? nullptr : found->second.get();
}

void RoomClient::SendRpc(const RoomObject& object, std::uint32_t key, PlayerId target,
                         std::span<const std::uint8_t> payload) {
    if (payload.size() > RoomLimits::MaxRpcBytes) {
        throw std::logic_error("a remote call carries at most 64 bytes");
    }
    const PlayerId receiver = target == NoPlayer ? object.StateAuthority() : target;
    if (receiver == _localPlayer && _localPlayer != NoPlayer) {
        RpcReceived.Invoke(RoomRpc{object.Id(), key, _localPlayer, {payload.begin(), payload.end()}});
        return;
    }
    Send(ClientMessage::Rpc{object.Id(), key, target, {payload.begin(), payload.end()}}, true);
}

void RoomClient::RemoveObject(ObjectId id) {
    const auto found = _objects.find(id);
    if (found == _objects.end()) {
        return;
    }
    std::unique_ptr<RoomObject> object = std::move(found->second);
    _objects.erase(found);
    ObjectDespawned.Invoke(*object);
}

std::uint64_t RoomClient::BytesReceived() const {
    const std::lock_guard lock(_link->_lock);
    return _link->_connection && _link->_connection->host ? _link->_connection->host->totalReceivedData : 0;
}

double RoomClient::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace tolvane
