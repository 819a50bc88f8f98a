#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/math/Pose.h"
#include "engine/scene/Layers.h"
#include "foundation/singletons/SingletonComponent.h"
#include "multiplayer/session/MultiplayerRegionService.h"
#include "multiplayer/session/MultiplayerRunner.h"

#include <optional>
#include <string>
#include <vector>

namespace tolvane {

class MainVehicleBehaviour;
class MultiplayerSeatController;
class NetworkPlayerAvatar;
class NetworkVehicle;
class SessionArbiter;
class Transform;

/// Online play, as the rest of the game sees it: the lobby of the player's region with its room list, the room that the
/// player chose (join, create, quick join), the room itself, and the player's networked car and figure in it. Made near
/// the end of the boot, kept across every scene load, and the owner of both runners.
class MultiplayerManager final : public SingletonComponent<MultiplayerManager>, IMultiplayerRunnerCallbacks {
public:
    static constexpr const char* PropRoomName = "n";
    static constexpr const char* PropHasPassword = "pw";
    static constexpr const char* PropPasswordHash = "pwh";
    static constexpr int DefaultKeepAliveInBackgroundMs = 60000;
    static constexpr LayerMask SlotOccupantMask = 67584;
    static constexpr LayerMask SlotBlockerMask = 131777;
    static constexpr LayerMask SlotGroundMask = 33793;

    enum class PendingKind { None, Join, Create, QuickJoin };

    /// The room the player asked for, until it has been entered.
    struct PendingSession {
        PendingKind kind = PendingKind::None;
        std::string sessionName;
        std::string displayName;
        /// The typed password: of a create, and of a join, whose proof the server checks.
        std::string password;
        std::string joinType; // "password", "browse", "create" or "quick"
    };

    struct SessionStartOutcome {
        bool success = false;
        std::string errorMessage; // a sentence for the player; empty on success
    };

    static void CreateIfMissing();
    /// The user id of every authentication built for the service.
    static std::string EffectiveUserId();

    bool IsLobbyConnected() const;
    bool IsInSession() const;
    bool HasPendingSession() const { return _pending.kind != PendingKind::None; }
    bool IsMultiplayerIntent() const { return HasPendingSession() || IsInSession(); }
    const PendingSession& Pending() const { return _pending; }

    /// The lobby's rooms as last listed; kept until the next list or a disconnect of the lobby.
    const std::vector<RoomEntry>& Sessions() const { return _sessions; }
    MultiplayerRegionService& Region() { return _region; }
    const MultiplayerRegionService& Region() const { return _region; }
    /// The connection to the room, or null.
    MultiplayerRunner* SessionRunner() const;

    /// Written by the arbiter itself when it spawns and despawns; cleared when the room ends.
    Ref<SessionArbiter> Arbiter;
    Ref<MultiplayerSeatController> SeatController;
    Ref<NetworkVehicle> LocalVehicle;
    Ref<NetworkPlayerAvatar> LocalAvatar;

    // The lobby.

    Task<bool> ConnectLobbyAsync(CancellationToken token = {});
    /// Why the service refused the last lobby connection; Normal when it did not. A busy service is told apart.
    RoomEndReason LobbyRefusal() const { return _lobbyRefusal; }
    Task<> DisconnectLobbyAsync();
    Task<bool> ChangeRegionAsync(std::string regionCode, CancellationToken token = {});
    /// The room list was replaced or cleared.
    Event<> SessionListUpdated;
    /// The lobby's connection, once made, ended without being left: the server went or stopped answering. The room
    /// list has been emptied just before.
    Event<RoomEndReason> LobbyLost;

    // The room request. Each replaces the one before.

    void SetPendingJoin(const RoomEntry& room, std::string password = {});
    void SetPendingCreate(std::string displayName, std::string password);
    void SetPendingQuickJoin();
    void ClearPendingSession() { _pending = {}; }

    /// The "n" property when it holds a name, else the session name before its last '#'. Bounded, valid UTF-8, and
    /// with no markup, so that it can be shown as it is.
    static std::string GetRoomDisplayName(const RoomEntry& room);
    static bool SessionHasPassword(const RoomEntry& room);
    /// What the lobby can tell before it asks the server: an open room takes any password, and a locked room without
    /// a hash none. The server checks the password itself.
    static bool CheckSessionPassword(const RoomEntry& room, const std::string& password);
    /// The name of a room that the player creates: trimmed, at most `MaxRoomNameChars` characters, the player's
    /// "'s Room" when blank.
    static std::string SanitizeRoomName(const std::string& name);

    // The room.

    /// Enters the requested room. The request stays pending after a failure.
    Task<SessionStartOutcome> StartPendingSessionAsync(CancellationToken token = {});
    /// Before every scene switch. Unless that leads into an online game, it drops the request and leaves the session.
    Task<> OnSceneTransitionAsync(bool loadingIntoMultiplayerGame);
    Task<> LeaveSessionAsync();
    bool IsPlayerActive(PlayerId player) const;

    /// Puts the player's networked car and figure into the running session.
    void SpawnLocalRigs(MainVehicleBehaviour& car);
    /// A free place for the player's car: a spawn point of the scene, else a slot behind the base point.
    Pose GetLocalSpawnPose(const Transform& basePoint) const;

    // Ends and messages.

    /// The session was lost without being left. Raised only while someone listens and no full-screen ad shows;
    /// otherwise the loss waits for `ConsumeUnexpectedDisconnectPending`.
    Event<> UnexpectedDisconnect;
    /// Whether a loss is waiting to be told, which it then no longer is.
    bool ConsumeUnexpectedDisconnectPending() { return std::exchange(_unexpectedDisconnectPending, false); }
    /// Keeps a message for the main menu, which takes it and shows it once.
    void SetPendingUiError(std::string message) { _pendingUiError = std::move(message); }
    std::optional<std::string> ConsumePendingUiError() { return std::exchange(_pendingUiError, std::nullopt); }
    /// Reported when the session is next left.
    void NoteSessionEndReason(std::string reason) { _sessionEndReason = std::move(reason); }

    /// A session is held for longer while an ad keeps the game still.
    void OnFullscreenAdStarted();
    void OnFullscreenAdEnded();
    /// From the keep-alive, on the main thread, just before it disconnects the room.
    void NotifyKeepAliveExpired();

    /// The refusal of a start, as the player reads it.
    static std::string DescribeStartFailure(RoomEndReason reason);

private:
    void OnCreate() override;
    void OnDestroy() override;

    void OnPlayerJoined(MultiplayerRunner& runner, PlayerId player) override;
    void OnPlayerLeft(MultiplayerRunner& runner, PlayerId player) override;
    void OnShutdown(MultiplayerRunner& runner, RoomEndReason reason) override;
    void OnSessionListUpdated(MultiplayerRunner& runner, const std::vector<RoomEntry>& rooms) override;

    MultiplayerRunner& CreateRunner(const std::string& name);
    Task<> ShutdownLobbyRunnerAsync();
    Task<> ShutdownRunnerAsync(Ref<MultiplayerRunner> runner, const char* what);
    RoomStartArgs BuildStartArgs() const;
    Task<SessionStartOutcome> RunStartAsync(Ref<MultiplayerRunner> runner, std::string joinType,
                                            CancellationToken token);
    Task<> LeaveAfterFailedStartAsync(Ref<MultiplayerRunner> runner);
    void EnsureArbiterSpawned();
    Task<> AdoptOrphanedVehiclesAsync(Ref<MultiplayerRunner> runner);
    void EndSessionLocally();
    void RaiseUnexpectedDisconnect();
    void ReportSessionEndedOnce(const std::string& endReason, const std::string& shutdownReason);
    void SetBackgroundKeepAlive(int milliseconds);

    std::vector<RoomEntry> _sessions;
    Ref<MultiplayerRunner> _lobbyRunner;
    RoomEndReason _lobbyRefusal = RoomEndReason::Normal;
    bool _lobbyEstablished = false; // its first room list came, and nobody has closed it since
    Ref<MultiplayerRunner> _sessionRunner;
    PendingSession _pending;
    bool _intentionalShutdown = false;
    bool _keepAliveExpiredDisconnect = false;
    bool _unexpectedDisconnectPending = false;
    bool _startingSession = false;
    std::optional<std::string> _pendingUiError;
    bool _sessionEstablished = false;
    double _sessionStartedRealtime = 0.0;
    std::optional<std::string> _sessionEndReason;
    MultiplayerRegionService _region;
    int _startGeneration = 0;
};

} // namespace tolvane
