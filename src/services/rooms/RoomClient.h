#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "services/rooms/RoomWire.h"
#include "services/rooms/RoomsConfig.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace tolvane {

class RoomClient;

/// The UDP connection of one client, as the keep-alive sees it. Every member may be called from any thread, also
/// while the main loop services the connection and after the client has gone (then it is disconnected and inert).
class RoomLink {
public:
    bool IsConnected() const;
    /// The connection's clock, in ms since it was made.
    std::uint32_t ConnectionTimeMs() const;
    /// The library's estimate of the round trip to the server, in ms: what it waits, and some, before it sends a
    /// reliable message again. 0 without a connection.
    std::uint32_t RoundTripMs() const;
    /// When the main loop last sent, on the same clock. Acknowledgements sent by SendAcknowledgementsOnly leave it.
    std::uint32_t LastSendTimeMs() const;
    /// Answers the server without sending anything of the game's, so that it keeps the player while the main loop
    /// stands still. What arrives meanwhile is kept for the main loop, except states, which the next ones replace.
    void SendAcknowledgementsOnly();
    void Disconnect();
    /// The connection's UDP socket, for a program that waits on many clients at once (the load test); -1 without
    /// one. Reading it is the client's business.
    int SocketHandle() const;

    RoomLink();
    ~RoomLink();

private:
    friend class RoomClient;
    struct Connection;

    mutable std::mutex _lock;
    std::unique_ptr<Connection> _connection;
    std::atomic<std::uint32_t> _lastSendMs = 0;
};

/// One networked object of a room: a run of 32-bit words with a pose, written by the player who holds its state
/// authority and copied to everyone else. Owned by its RoomClient.
class RoomObject {
public:
    ObjectId Id() const { return _record.object; }
    std::uint32_t TemplateKey() const { return _record.templateKey; }
    AuthorityRule Rule() const { return _record.rule; }
    /// The player who spawned it: the high half of its id.
    PlayerId Spawner() const { return static_cast<PlayerId>(_record.object >> 16); }
    PlayerId StateAuthority() const { return _record.authority; }
    bool HasStateAuthority() const;

    int WordCount() const { return static_cast<int>(_record.words.size()); }
    std::uint32_t Word(int index) const;
    /// With state authority only; std::logic_error otherwise, and for an index out of range. The change travels
    /// with the next tick's state.
    void SetWord(int index, std::uint32_t value);

    const Pose& GetPose() const { return _record.pose; }
    /// With state authority only. A teleport tells the others to jump rather than blend: every pose that follows
    /// carries the count of them, so the next that reaches a player tells it, whichever states were lost.
    void SetPose(const Pose& pose, bool teleport = false);
    /// Counts the holder's teleports, as far as the poses received tell, so that a change of it means "jump".
    std::uint32_t TeleportKey() const { return _record.teleports; }
    /// The room tick of the latest state received, as its sender stamped it; of the latest written, with authority.
    std::uint32_t LastTick() const { return _record.tick; }
    /// A pose has come from its holder since this client learned of it, so that there is motion to draw.
    bool HasReceivedPose() const { return _posesReceived > 0; }

    /// In the rendered-frame pass (RoomClient::Update), once for each word that differs from the value that the
    /// previous pass saw.
    Event<int> WordChanged;

private:
    friend class RoomClient;

    RoomObject(RoomClient& client, ObjectRecord record);

    RoomClient& _client;
    ObjectRecord _record;
    std::vector<std::uint32_t> _seen; // the words as the last rendered-frame pass saw them
    bool _unseen = false;             // a word may have changed since then: listed for the next pass
    int _dirtyFirst = -1;
    int _dirtyLast = -1;
    bool _poseDirty = false;
    std::uint32_t _posesReceived = 0;
};

/// A remote call that reached this player.
struct RoomRpc {
    ObjectId object = 0;
    std::uint32_t key = 0;
    PlayerId sender = NoPlayer;
    std::vector<std::uint8_t> payload;
};

/// How a start or a lobby connection ended.
struct RoomStartResult {
    bool ok = false;
    RoomEndReason reason = RoomEndReason::Normal;
    std::string errorText; // for the log; empty on success
};

struct RoomStartArgs {
    StartMode mode = StartMode::Join;
    std::string roomName; // none for a quick join
    int maxPlayers = RoomLimits::MaxPlayers;
    RoomProperties properties;
    std::string password; // empty for none; it never leaves the machine, only a salted proof of it does
    RoomAuthValues auth;
    std::string region; // the first region of the configuration when empty
};

/// The client framework of the room service: one connection, either to the lobby of a region (the room list) or to
/// one room, in shared mode: each player simulates and writes its own objects, and the player present longest is
/// the master client. Main thread only, except Link().
///
/// The owner calls Update once a frame. It services the connection, runs the network ticks (25 a second on the
/// room's clock: Ticked, then the states written in it go out, pose, words and the tick together), and then the
/// rendered-frame pass that raises the objects' WordChanged.
class RoomClient {
public:
    explicit RoomClient(RoomsConfig config);
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    /// Connects to the region's lobby and waits for the first room list. Cancellation closes the connection.
    Task<RoomStartResult> JoinLobbyAsync(RoomAuthValues auth, std::string region, CancellationToken token = {});
    /// Enters a room: a full snapshot of it is there when the task ends well.
    Task<RoomStartResult> StartAsync(RoomStartArgs args, CancellationToken token = {});
    /// Closes the connection; ShutDown follows with the reason.
    void Shutdown(RoomEndReason reason = RoomEndReason::Normal);
    void Update();

    bool IsRunning() const;
    bool IsInLobby() const;
    bool IsInRoom() const;
    /// The region this client speaks to.
    const std::string& Region() const { return _region; }

    /// The lobby's list, in the server's order. Replaced by each push.
    const std::vector<RoomEntry>& RoomList() const { return _roomList; }
    /// The room entered, as it was at the moment of entering.
    const std::optional<RoomEntry>& CurrentRoom() const { return _room; }

    PlayerId LocalPlayer() const { return _localPlayer; }
    const std::vector<RoomPlayer>& ActivePlayers() const { return _players; }
    bool IsPlayerActive(PlayerId player) const;
    PlayerId MasterClient() const { return _master; }
    bool IsMasterClient() const { return IsInRoom() && _master == _localPlayer; }

    /// The room clock.
    std::uint32_t Tick() const { return _ranTick; }
    static constexpr float TickInterval = 1.0f / RoomLimits::TickRate; // s
    /// How far the clock is into the next tick, 0 to 1.
    float TickAlpha() const;
    /// The room clock in seconds since the room opened, as this client keeps it. Set from the join and half its
    /// round trip, then kept on the server's by pings twice a second, so that every player's agrees within a few ms.
    double RoomSeconds() const;

    /// Makes an object of this player, with its state authority. The words are its whole state; their count never
    /// changes. Throws std::logic_error outside a room or past the count that a player may keep.
    RoomObject& Spawn(std::uint32_t templateKey, AuthorityRule rule, const Pose& pose,
                      std::vector<std::uint32_t> words);
    /// With state authority only; ObjectDespawned is raised here too.
    void Despawn(RoomObject& object);
    /// The server decides, at once and without asking the holder; AuthorityChanged tells the answer. Another
    /// player's car is handed over only to the master client, or to a player whom the master has granted it.
    void RequestStateAuthority(RoomObject& object);
    /// The master client's referee lets that player take the car's state authority with its next request, within
    /// the few seconds of a seat reservation. Worth nothing from any other player.
    void GrantStateAuthority(ObjectId object, PlayerId player);
    RoomObject* FindObject(ObjectId id);
    const std::map<ObjectId, std::unique_ptr<RoomObject>>& Objects() const { return _objects; }

    /// A reliable call on an object: to its state authority when `target` is NoPlayer, else (by that authority) to
    /// one player. A call to oneself is delivered on the spot.
    void SendRpc(const RoomObject& object, std::uint32_t key, PlayerId target, std::span<const std::uint8_t> payload);

    /// Any thread may keep it; it outlives the client.
    std::shared_ptr<RoomLink> Link() const { return _link; }

    Event<> RoomListUpdated;
    Event<const RoomPlayer&> PlayerJoined;
    Event<PlayerId> PlayerLeft;
    Event<PlayerId> MasterChanged;
    Event<RoomObject&> ObjectSpawned;
    /// Before the object goes.
    Event<RoomObject&> ObjectDespawned;
    Event<RoomObject&> AuthorityChanged;
    Event<const RoomRpc&> RpcReceived;
    Event<std::uint32_t> Ticked;
    /// The connection ended after a start began: refused, closed by Shutdown, or lost.
    Event<RoomEndReason> ShutDown;

    /// Bytes received so far, for the benchmarks.
    std::uint64_t BytesReceived() const;

private:
    friend struct RoomClientFuzzing; // feeds the packet reader without a connection
    friend class RoomObject;         // lists its written words for the rendered-frame pass
    enum class Phase { Idle, Connecting, Greeting, Lobby, Starting, Room, Closed };

    Task<RoomStartResult> Begin(Phase goal, RoomAuthValues auth, std::string region, CancellationToken token);
    void Handle(const ServerMessageAny& message);
    void Apply(const ServerMessage::Joined& message);
    void Apply(const ServerMessage::State& message);
    void Finish(RoomStartResult result);
    void Close(RoomEndReason reason, std::string text);
    void Send(const ClientMessageAny& message, bool reliable);
    void RunTicks();
    void SendStates(std::uint32_t tick);
    void RenderPass();
    /// Lists the object for the next rendered-frame pass, once.
    void MarkUnseen(RoomObject& object);
    /// Another player's object, as a spawn or the snapshot tells it; once only.
    void AddObject(const ObjectRecord& record);
    void RemoveObject(ObjectId id);
    void PingForClock();
    /// In the lobby nothing else comes from the server until a room changes, so its pings tell whether it is there.
    /// True once one has gone unanswered for too long.
    bool LobbyWentSilent();
    void TrackClock(const ServerMessage::Pong& pong);
    void SlewClock();
    double RoomSecondsAt(double now) const;
    double Now() const;

    RoomsConfig _config;
    std::shared_ptr<RoomLink> _link;
    Phase _phase = Phase::Idle;
    Phase _goal = Phase::Idle;
    std::string _region;
    RoomAuthValues _auth;
    RoomStartArgs _start;
    std::optional<TaskSource<RoomStartResult>> _pending;
    CancellationToken _token;
    double _deadline = 0.0;

    std::vector<RoomEntry> _roomList;
    std::optional<RoomEntry> _room;
    PlayerId _localPlayer = NoPlayer;
    PlayerId _master = NoPlayer;
    std::vector<RoomPlayer> _players;
    std::map<ObjectId, std::unique_ptr<RoomObject>> _objects;
    std::vector<ObjectId> _unseen; // the objects that the next rendered-frame pass looks at
    std::uint32_t _nextObject = 1;
    std::uint32_t _clockTick = 0;
    double _clockStart = 0.0;
    std::uint32_t _ranTick = 0;
    struct ClockPing {
        std::uint32_t nonce = 0;
        double sentAt = 0.0;
    };
    std::array<ClockPing, 8> _clockPings{};
    std::array<double, 16> _clockTrips{}; // the latest round trips of the pings
    std::uint32_t _clockPingCount = 0;
    std::uint32_t _clockAnswers = 0;
    int _clockSamples = 0;
    double _clockSetTrip = 0.0; // s: the round trip of the answer that the clock was last set by
    double _nextClockPing = 0.0;
    double _startSentAt = 0.0;
    double _clockCorrection = 0.0; // s still to move the clock by
    double _lastSlew = 0.0;
    std::shared_ptr<void> _background;
    double _nextLobbyPing = 0.0;
    double _lobbyUnansweredSince = 0.0; // when the oldest ping that nothing has answered yet went; 0 when none
};

} // namespace tolvane
