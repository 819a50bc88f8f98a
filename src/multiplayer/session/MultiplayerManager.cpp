/*
 * Carries online play from the lobby's room list to the end of a room. A request is first stored
 * in `_pending`, and StartPendingSessionAsync later closes the lobby and turns the request into a
 * running room. Lobby and room each have a runner, and OnShutdown compares the runner it is given
 * with `_lobbyRunner` and `_sessionRunner` to tell whose end it is; code that closes a runner on
 * purpose detaches it from its field first. The flags `_intentionalShutdown`, `_startingSession`
 * and `_keepAliveExpiredDisconnect` then separate a wanted end from a lost connection. Inside a
 * room the master client also spawns the arbiter and takes over cars that were left behind.
 */
#include "multiplayer/session/MultiplayerManager.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Transform.h"
#include "foundation/scopes/ServiceLocator.h"
#include "monetization/ads/IAdService.h"
#include "multiplayer/seats/MultiplayerSeatController.h"
#include "multiplayer/seats/SessionArbiter.h"
#include "multiplayer/session/MultiplayerAnalytics.h"
#include "multiplayer/session/MultiplayerAuthToken.h"
#include "multiplayer/session/MultiplayerConfig.h"
#include "multiplayer/session/MultiplayerKeepAlive.h"
#include "multiplayer/session/MultiplayerSpawnPoints.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "multiplayer/sync/NetworkPlayerAvatar.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "services/rooms/RoomService.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/CustomSceneManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>

namespace tolvane {
namespace {

constexpr int LargestAcceptedRoom = 17; // a room that allows more players is refused
constexpr int CreateAttempts = 3;       // a created name that is taken gets another number
// Pause between a player coming or going and the pass over the cars, in unscaled time.
constexpr float AdoptionDelaySeconds = 0.5f;
// Longest wait for one car's authority; after it the pass goes on to the next car.
constexpr float AuthorityWaitSeconds = 2.0f;

// Null when the key is absent or holds another type, so callers treat a malformed property like a
// missing one. The pointer leads into `room` and is valid no longer than that entry.
const std::int32_t* IntProperty(const RoomEntry& room, const char* key) {
    const auto found = room.properties.find(key);
    return found != room.properties.end() ? std::get_if<std::int32_t>(&found->second) : nullptr;
}

const std::string* TextProperty(const RoomEntry& room, const char* key) {
    const auto found = room.properties.find(key);
    return found != room.properties.end() ? std::get_if<std::string>(&found->second) : nullptr;
}

// Appended to the player's name by SanitizeRoomName. It adds 7 characters, which is why
// LongestRoomName can exceed the 16 allowed for a typed name.
constexpr std::string_view DefaultRoomSuffix = "'s Room";
/// The longest name that a game gives a room: a typed one, or the player's name with the suffix when none was typed.
constexpr int LongestRoomName = std::max(MultiplayerConfig::MaxRoomNameChars,
                                         SaveManager::PlayerNameMaxLength + static_cast<int>(DefaultRoomSuffix.size()));

/// A name from another player: cut to the longest that a game gives, without control characters, and "Room" for one
/// that isn't text at all.
std::string BoundedRemoteName(std::string_view name) {
    // Checked before the loop, which takes the text apart code point by code point and so needs
    // well-formed UTF-8.
    if (!strings::IsValidUtf8(name)) {
        return "Room";
    }
    std::string clean;
    while (!name.empty()) {
        const char32_t codePoint = strings::PopCodePoint(name);
        if (!strings::IsControl(codePoint)) {
            strings::AppendCodePoint(clean, codePoint);
        }
    }
    // Trimmed before it is cut, so that leading blanks don't use up the permitted length.
    clean = std::string(strings::Trim(clean));
    clean = std::string(strings::Truncate(clean, LongestRoomName));
    return clean.empty() ? std::string("Room") : clean;
}

// Appends '#' and four hexadecimal digits, so that rooms with equal display names get different
// session names: 6699 gives "Race#1A2B". The range 4096 to 65534 is 1000 to FFFE in hexadecimal,
// so the number fills four digits without padding. GetRoomDisplayName cuts this ending off again.
std::string RandomSessionName(const std::string& displayName) {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> numbers(4096, 65534);
    return fmt::format("{}#{:04X}", displayName, numbers(random));
}

double RealSeconds() {
    return Time::Real();
}

} // namespace

// Creation

void MultiplayerManager::CreateIfMissing() {
    // Calling this again is harmless: an existing manager is kept.
    if (!Exists()) {
        SceneObject::Create("[MultiplayerManager]").AddComponent<MultiplayerManager>();
    }
}

void MultiplayerManager::OnCreate() {
    // Read once, before the base call, so that both checks below agree on whether this is the
    // first manager. A second one gets neither the persistence flag nor a seat controller.
    const bool existed = Exists();
    if (!existed) {
        isDontDestroyOnLoad = true;
    }
    SingletonComponent::OnCreate();
    if (!existed) {
        SeatController = Ref<MultiplayerSeatController>(&Object().AddComponent<MultiplayerSeatController>());
    }
}

void MultiplayerManager::OnDestroy() {
    SingletonComponent::OnDestroy();
}

std::string MultiplayerManager::EffectiveUserId() {
    return SaveManager::UserId();
}

bool MultiplayerManager::IsLobbyConnected() const {
    return _lobbyRunner && _lobbyRunner->IsInLobby();
}

bool MultiplayerManager::IsInSession() const {
    return _sessionRunner && _sessionRunner->IsInRoom();
}

MultiplayerRunner* MultiplayerManager::SessionRunner() const {
    return _sessionRunner.Get();
}

MultiplayerRunner& MultiplayerManager::CreateRunner(const std::string& name) {
    // The client first: a service that can't be used throws before any runner exists to be left behind.
    std::unique_ptr<RoomClient> client = Provider<RoomService>::Get().CreateClient();
    // The runner gets an object of its own below the manager, so it can be destroyed without
    // touching the manager.
    SceneObject& object = SceneObject::Create(name);
    object.SetParent(&Object(), SceneObject::Keep::LocalPose);
    MultiplayerRunner& runner = object.AddComponent<MultiplayerRunner>();
    runner.Initialize(std::move(client), this);
    if (const std::shared_ptr<MultiplayerConfig> config = MultiplayerConfig::Instance()) {
        // Registered here, before the caller connects the runner. A template that isn't set is
        // skipped, and SpawnLocalRigs and EnsureArbiterSpawned check for it again.
        for (const auto& objectTemplate :
             {config->vehicleTemplate, config->playerAvatarTemplate, config->sessionArbiterTemplate}) {
            if (objectTemplate) {
                runner.RegisterTemplate(objectTemplate);
            }
        }
    }
    return runner;
}

Task<> MultiplayerManager::ShutdownRunnerAsync(Ref<MultiplayerRunner> runner, const char* what) {
    // Makes OnShutdown count an end that arrives during the wait as expected.
    _intentionalShutdown = true;
    // Runs however the coroutine ends, so the flag can't stay set and the runner's object goes
    // even when its shutdown failed. The reference is tested again because the object may have
    // gone during the wait.
    const ScopeExit over([&] {
        _intentionalShutdown = false;
        if (runner) {
            runner->Object().Destroy();
        }
    });
    if (runner && runner->IsRunning()) {
        try {
            co_await runner->ShutdownAsync(RoomEndReason::Normal);
        } catch (const std::exception& error) {
            // Logged and dropped: the callers are leaving anyway and carry on with their own
            // cleanup.
            Log::Error("[MultiplayerManager] {} shutdown error: {}", what, error.what());
        }
    }
}

Task<> MultiplayerManager::ShutdownLobbyRunnerAsync() {
    // Cleared before the shutdown, so that leaving on purpose doesn't raise LobbyLost.
    _lobbyEstablished = false;
    // Detached before the wait. OnShutdown then no longer takes the runner for the lobby's, a
    // second call finds nothing to do, and a ConnectLobbyAsync still waiting on this runner can
    // tell that it was given up.
    const Ref<MultiplayerRunner> runner = std::exchange(_lobbyRunner, Ref<MultiplayerRunner>());
    if (runner) {
        co_await ShutdownRunnerAsync(runner, "Lobby");
    }
}

// The lobby

Task<bool> MultiplayerManager::ConnectLobbyAsync(CancellationToken token) {
    if (IsLobbyConnected()) {
        co_return true;
    }
    // Forgets the refusal of an earlier attempt; only a failed join below stores a new one.
    _lobbyRefusal = RoomEndReason::Normal;
    // A stored region that the service no longer serves is detected anew rather than asked for forever.
    const std::string stored = _region.SelectedRegion();
    // An empty region counts as served, since there is no stale choice to throw away. Only a
    // stored code that the configuration doesn't know sets the second argument of the call below.
    const bool served = stored.empty() || Provider<RoomService>::Get().Config().FindRegion(stored) != nullptr;
    if (!co_await _region.EnsureRegionSelectedAsync(token, !served)) {
        MultiplayerAnalytics::ReportLobbyConnectFailed(_region.SelectedRegion(), "region_unavailable");
        co_return false;
    }
    // A runner that exists without being in the lobby is left over from an earlier attempt and
    // must go before `_lobbyRunner` is overwritten.
    co_await ShutdownLobbyRunnerAsync();

    const Ref<MultiplayerRunner> runner(&CreateRunner("[MP LobbyRunner]"));
    // The local copy identifies this attempt: wherever `_lobbyRunner` differs from it after the
    // wait, the lobby was closed or replaced meanwhile and isn't this call's to shut down.
    _lobbyRunner = runner;
    std::optional<RoomStartResult> result;
    bool cancelled = false;
    try {
        result = co_await runner->JoinLobbyAsync(MultiplayerAuthToken::Create(EffectiveUserId()),
                                                 _region.BuildAppSettings(), token);
    } catch (const OperationCancelled&) {
        // Only noted here, because C++ doesn't allow co_await inside a catch handler; the cleanup
        // follows below.
        cancelled = true;
    }
    if (cancelled) {
        if (_lobbyRunner == runner) {
            co_await ShutdownLobbyRunnerAsync();
        }
        throw OperationCancelled();
    }
    // The lobby was left while it connected (its back button): the join was given up, it did not fail.
    if (!result->ok && result->reason == RoomEndReason::Normal && _lobbyRunner != runner) {
        throw OperationCancelled();
    }
    if (result->ok) {
        // Set only while this runner is still the lobby's. From then on OnShutdown reports an
        // unwanted end through LobbyLost; before that, a failure is this method's to report.
        _lobbyEstablished = _lobbyRunner == runner;
        MultiplayerAnalytics::ReportLobbyConnected(_region.SelectedRegion());
        co_return true;
    }
    // Keeps the reason after the runner is gone, as the return value says no more than false.
    _lobbyRefusal = result->reason;
    Log::Error("[MultiplayerManager] Lobby join failed: {} {}", RoomEndReasonName(result->reason), result->errorText);
    MultiplayerAnalytics::ReportLobbyConnectFailed(_region.SelectedRegion(), RoomEndReasonName(result->reason));
    if (_lobbyRunner == runner) {
        co_await ShutdownLobbyRunnerAsync();
    }
    co_return false;
}

Task<> MultiplayerManager::DisconnectLobbyAsync() {
    co_await ShutdownLobbyRunnerAsync();
    // The rooms go with the connection, and listeners are told so that they don't go on showing
    // them.
    _sessions.clear();
    SessionListUpdated.Invoke();
}

Task<bool> MultiplayerManager::ChangeRegionAsync(std::string regionCode, CancellationToken token) {
    // Selected first, because ConnectLobbyAsync builds its settings from `_region`. The disconnect
    // between the two is needed as well: ConnectLobbyAsync returns at once while a lobby is still
    // connected, which would leave the player in the old region.
    _region.SelectRegion(regionCode);
    co_await DisconnectLobbyAsync();
    co_return co_await ConnectLobbyAsync(token);
}

void MultiplayerManager::OnSessionListUpdated(MultiplayerRunner& runner, const std::vector<RoomEntry>& rooms) {
    // A late list from a runner that was closed or replaced must not overwrite the current one.
    if (&runner != _lobbyRunner.Get()) {
        return;
    }
    _sessions = rooms;
    SessionListUpdated.Invoke();
}

// The room request

void MultiplayerManager::SetPendingJoin(const RoomEntry& room, std::string password) {
    // The room's own flag decides, not whether something was typed: a password given for an open
    // room is dropped and the join counts as "browse". Nothing connects yet; the request replaces
    // any earlier one and waits for StartPendingSessionAsync.
    const bool hasPassword = SessionHasPassword(room);
    _pending = {.kind = PendingKind::Join,
                .sessionName = room.name,
                .displayName = GetRoomDisplayName(room),
                .password = hasPassword ? std::move(password) : std::string(),
                .joinType = hasPassword ? "password" : "browse"};
    MultiplayerAnalytics::ReportJoinAttempt(_pending.joinType, hasPassword, room.playerCount);
}

void MultiplayerManager::SetPendingCreate(std::string displayName, std::string password) {
    // The cleaned name is used twice: with a random number as the session name, and plain as the
    // name that other players are shown.
    const std::string name = SanitizeRoomName(displayName);
    _pending = {.kind = PendingKind::Create,
                .sessionName = RandomSessionName(name),
                .displayName = name,
                .password = std::move(password),
                .joinType = "create"};
    // Reads the password from `_pending`, because the parameter has been moved from by now. The
    // count of -1 keeps the player count out of the event.
    MultiplayerAnalytics::ReportJoinAttempt("create", !_pending.password.empty(), -1);
}

void MultiplayerManager::SetPendingQuickJoin() {
    // Session name and password stay empty, as BuildStartArgs uses neither for a quick join.
    _pending = {.kind = PendingKind::QuickJoin, .joinType = "quick"};
    MultiplayerAnalytics::ReportJoinAttempt("quick", false, -1);
}

std::string MultiplayerManager::SanitizeRoomName(const std::string& name) {
    // A blank name becomes, for example, "Driver's Room". This default isn't cut to
    // MaxRoomNameChars, unlike a typed name, and LongestRoomName leaves room for it.
    if (strings::IsBlank(name)) {
        return SaveManager::PlayerName() + std::string(DefaultRoomSuffix);
    }
    return std::string(strings::Truncate(strings::Trim(name), MultiplayerConfig::MaxRoomNameChars));
}

std::string MultiplayerManager::GetRoomDisplayName(const RoomEntry& room) {
    // The published name comes first; a missing, blank or non-text property falls back to the
    // session name.
    if (const std::string* const shown = TextProperty(room, PropRoomName); shown && !strings::IsBlank(*shown)) {
        return BoundedRemoteName(*shown);
    }
    const std::string_view name = room.name;
    const std::size_t hash = name.rfind('#');
    // Cuts at the last '#', so "A#1#2B3C" is shown as "A#1". A '#' at the very start is kept,
    // since cutting there would leave nothing.
    return BoundedRemoteName(hash != std::string_view::npos && hash > 0 ? name.substr(0, hash) : name);
}

bool MultiplayerManager::SessionHasPassword(const RoomEntry& room) {
    const std::int32_t* const flag = IntProperty(room, PropHasPassword);
    // A missing flag, or one that isn't an integer, means an open room.
    return flag && *flag != 0;
}

bool MultiplayerManager::CheckSessionPassword(const RoomEntry& room, const std::string& password) {
    // An open room accepts whatever was typed, even nothing.
    if (!SessionHasPassword(room)) {
        return true;
    }
    const std::int32_t* const hash = IntProperty(room, PropPasswordHash);
    // A room that claims a password but publishes no integer hash matches no password at all.
    return hash && *hash == NetworkDataCodec::HashPassword(password);
}

// The room

std::string MultiplayerManager::DescribeStartFailure(RoomEndReason reason) {
    // Turns the reason into the sentence handed back in the outcome's errorMessage. Reasons
    // without a text of their own share the last one, among them InvalidArguments once a create
    // has used up its attempts.
    switch (reason) {
    case RoomEndReason::RoomClosed:
        return "Room is closed.";
    case RoomEndReason::RoomNotFound:
        return "Room no longer exists.";
    case RoomEndReason::ServiceBusy:
        return "Servers are busy. Try again later.";
    case RoomEndReason::RoomFull:
        return "Room is full.";
    case RoomEndReason::ServiceTimeout:
    case RoomEndReason::ConnectionTimeout:
        return "Connection timed out.";
    case RoomEndReason::WrongPassword:
        return "Wrong password.";
    default:
        return "Could not join the room.";
    }
}

RoomStartArgs MultiplayerManager::BuildStartArgs() const {
    // Built anew for each attempt, so a retried create picks up its new session name and freshly
    // made authentication values.
    RoomStartArgs args{.maxPlayers = MultiplayerConfig::MaxPlayers,
                       .auth = MultiplayerAuthToken::Create(EffectiveUserId()),
                       .region = _region.BuildAppSettings()};
    switch (_pending.kind) {
    case PendingKind::Join:
        // A join never makes a room: one that has gone is reported gone, not reopened without its password.
        args.mode = StartMode::Join;
        // The session name with its number is what identifies the room; the display name isn't
        // sent for a join.
        args.roomName = _pending.sessionName;
        args.password = _pending.password;
        break;
    case PendingKind::Create: {
        // A create never enters a room that is there already.
        args.mode = StartMode::Create;
        args.roomName = _pending.sessionName;
        args.password = _pending.password;
        const std::int32_t hash = NetworkDataCodec::HashPassword(_pending.password);
        // These are the properties that GetRoomDisplayName, SessionHasPassword and
        // CheckSessionPassword read on the other side. The flag is derived from the hash, so a
        // hash of 0 goes with a flag of 0.
        args.properties = {
            {PropRoomName, _pending.displayName}, {PropHasPassword, hash != 0 ? 1 : 0}, {PropPasswordHash, hash}};
        break;
    }
    case PendingKind::QuickJoin:
    // StartPendingSessionAsync turns None away before it gets here; the case only completes the
    // switch.
    case PendingKind::None:
        args.mode = StartMode::QuickJoin;
        // The value 0 is the one that SessionHasPassword reads as an open room.
        args.properties = {{PropHasPassword, 0}};
        break;
    }
    return args;
}

Task<MultiplayerManager::SessionStartOutcome> MultiplayerManager::StartPendingSessionAsync(CancellationToken token) {
    if (_pending.kind == PendingKind::None) {
        co_return SessionStartOutcome{.errorMessage = "No multiplayer session was requested."};
    }
    // Starting waits several times, so a second call can arrive in between; it is refused before
    // it touches the runners of the first.
    if (_startingSession) {
        co_return SessionStartOutcome{.errorMessage = "A room is being entered already."};
    }
    // Set before the first wait. While it holds, OnShutdown treats the end of the room's runner as
    // expected and leaves destroying it to this method.
    _startingSession = true;
    const ScopeExit over([this] { _startingSession = false; });
    // Copied because ClearPendingSession empties the request before the success is reported.
    const std::string joinType = _pending.joinType;
    co_await ShutdownLobbyRunnerAsync();
    if (_sessionRunner) {
        co_await LeaveSessionAsync(); // a second start replaces the room rather than leave it running unseen
    }

    // Goes round again only for a create whose name was refused. With CreateAttempts at 3, the
    // first and second refusal each draw a new number, and the third is reported as a failure.
    for (int attempt = 1;; ++attempt) {
        // Each attempt needs a new runner, since the cleanup after a failure destroys the old one.
        const Ref<MultiplayerRunner> runner(&CreateRunner("[MP SessionRunner]"));
        _sessionRunner = runner;
        // Flags left by the previous room would make OnShutdown misjudge the end of this one.
        _intentionalShutdown = false;
        _keepAliveExpiredDisconnect = false;
        _unexpectedDisconnectPending = false;

        std::optional<RoomStartResult> result;
        std::exception_ptr failure;
        bool cancelled = false;
        try {
            result = co_await runner->StartAsync(BuildStartArgs(), token);
        } catch (const OperationCancelled&) {
            cancelled = true;
        } catch (...) {
            // Kept and rethrown further down, so that the runner can be shut down with co_await
            // first.
            failure = std::current_exception();
        }
        // The request stays in `_pending` on this and the other failing ways out, so the same
        // start can be tried again; only success clears it.
        if (cancelled || failure) {
            MultiplayerAnalytics::ReportSessionJoinFailed(joinType, cancelled ? "cancelled" : "exception");
            co_await LeaveAfterFailedStartAsync(runner);
            if (cancelled) {
                throw OperationCancelled();
            }
            std::rethrow_exception(failure);
        }
        if (!result->ok) {
            co_await LeaveAfterFailedStartAsync(runner);
            if (_pending.kind == PendingKind::Create && result->reason == RoomEndReason::InvalidArguments &&
                attempt < CreateAttempts) {
                _pending.sessionName = RandomSessionName(_pending.displayName); // the name is taken: another number
                continue;
            }
            Log::Error("[MultiplayerManager] StartGame failed: {} {}", RoomEndReasonName(result->reason),
                       result->errorText);
            MultiplayerAnalytics::ReportSessionJoinFailed(joinType, RoomEndReasonName(result->reason));
            co_return SessionStartOutcome{.errorMessage = DescribeStartFailure(result->reason)};
        }

        const std::optional<RoomEntry>& room = runner->CurrentRoom();
        // A room of 17 passes and one of 18 is refused, although this game creates rooms for 16.
        // The check comes before the session counts as established, so a refused room is reported
        // as a failed join and not as an ended session.
        if (room && room->maxPlayers > LargestAcceptedRoom) {
            Log::Error("[MultiplayerManager] Rejecting room with MaxPlayers={}.", room->maxPlayers);
            MultiplayerAnalytics::ReportSessionJoinFailed(joinType, "invalid_room_config");
            co_await LeaveAfterFailedStartAsync(runner);
            co_return SessionStartOutcome{.errorMessage = "Room configuration is invalid."};
        }

        ClearPendingSession();
        // From here on, the end of the room is worth one report, which ReportSessionEndedOnce
        // measures from the start time stored next.
        _sessionEstablished = true;
        _sessionStartedRealtime = RealSeconds();
        _sessionEndReason.reset();
        MultiplayerAnalytics::ReportSessionJoined(joinType, _region.SelectedRegion(), room ? room->playerCount : -1,
                                                  room && SessionHasPassword(*room));

        // Sits on the runner's object and so goes with the runner; the next room gets a new one.
        MultiplayerKeepAlive& keepAlive = runner->Object().AddComponent<MultiplayerKeepAlive>();
        keepAlive.Initialize(runner->Client().Link(), *this);
        // Replaces the component's built-in budget; OnFullscreenAdStarted changes it for the
        // length of an ad.
        keepAlive.SetKeepAliveInBackgroundMs(DefaultKeepAliveInBackgroundMs);
        // Needed here as well as in OnPlayerJoined, so that a master client doesn't have to wait
        // for another player before the arbiter exists.
        EnsureArbiterSpawned();
        co_return SessionStartOutcome{.success = true};
    }
}

Task<> MultiplayerManager::LeaveAfterFailedStartAsync(Ref<MultiplayerRunner> runner) {
    // Handles the usual case, in which the runner is still `_sessionRunner`, and clears the local
    // references in either case. If it has destroyed the runner, the second shutdown finds nothing
    // left to close.
    co_await LeaveSessionAsync();
    // A refused start has already detached its runner; it goes all the same.
    co_await ShutdownRunnerAsync(runner, "Session");
}

bool MultiplayerManager::IsPlayerActive(PlayerId player) const {
    // The order matters: IsInSession makes sure that there is a runner before it is asked.
    return player != NoPlayer && IsInSession() && _sessionRunner->IsPlayerActive(player);
}

void MultiplayerManager::EnsureArbiterSpawned() {
    // These conditions make the call repeatable: it does nothing outside a room, on a client that
    // isn't the master or when an arbiter is known. Calling it at each join also lets a client
    // that became master later supply a missing one.
    if (!IsInSession() || !_sessionRunner->IsMasterClient() || Arbiter) {
        return;
    }
    const std::shared_ptr<MultiplayerConfig> config = MultiplayerConfig::Instance();
    if (config && config->sessionArbiterTemplate) {
        _sessionRunner->Spawn(*config->sessionArbiterTemplate, {});
    }
}

void MultiplayerManager::OnPlayerJoined(MultiplayerRunner& runner, PlayerId) {
    EnsureArbiterSpawned();
    if (&runner == _sessionRunner.Get()) {
        // Not awaited, as this is a callback; the pass catches its own exceptions, so none is lost
        // in the detached task.
        AdoptOrphanedVehiclesAsync(_sessionRunner).Forget();
    }
}

void MultiplayerManager::OnPlayerLeft(MultiplayerRunner& runner, PlayerId player) {
    if (Arbiter) {
        // Only the client with authority over the arbiter frees the reservations of the player who
        // left; the others leave it to that client.
        if (const NetworkObject* const networked = Arbiter->Networked(); networked && networked->HasStateAuthority()) {
            Arbiter->ClearReservationsFor(player);
        }
    }
    if (&runner == _sessionRunner.Get()) {
        AdoptOrphanedVehiclesAsync(_sessionRunner).Forget();
    }
}

Task<> MultiplayerManager::AdoptOrphanedVehiclesAsync(Ref<MultiplayerRunner> runner) {
    try {
        // The wait ends with the manager's lifetime, and the catch below then drops the pass.
        co_await DelayUnscaled(AdoptionDelaySeconds, Lifetime());
        // Asked again after each wait, because meanwhile the room may have ended or been replaced,
        // or another client may have become master.
        const auto stillMaster = [&] {
            return runner && runner == _sessionRunner && IsInSession() && runner->IsMasterClient();
        };
        if (!stillMaster()) {
            co_return;
        }
        // A copy: the list changes while this waits for authority, as cars come and go.
        std::vector<Ref<NetworkVehicle>> vehicles = NetworkVehicle::All();
        for (auto each = vehicles.rbegin(); each != vehicles.rend(); ++each) {
            const Ref<NetworkVehicle> vehicle = *each;
            NetworkObject* networked = vehicle ? vehicle->Networked() : nullptr;
            // A car with an active driver is left alone, even if its original owner has gone.
            if (!networked || !networked->IsSpawned() || vehicle->IsDrivenByActivePlayer()) {
                continue;
            }
            const bool ownerActive = IsPlayerActive(vehicle->OriginalOwner());
            // Passes over a car that has an authority and whose owner is still here. What remains
            // is a car without authority or one whose owner left.
            if (networked->StateAuthority() != NoPlayer && ownerActive) {
                continue;
            }
            if (!networked->HasStateAuthority()) {
                networked->RequestStateAuthority();
                const double asked = Time::PreciseUnscaledNow();
                // Ends when authority arrives, when the car is gone or after AuthorityWaitSeconds,
                // so one unanswered request can't hold up the cars behind it.
                co_await WaitUntil(
                    [&] {
                        // Looked up afresh at each check, since the car may be destroyed during
                        // the wait and the old pointer would dangle.
                        networked = vehicle ? vehicle->Networked() : nullptr;
                        return !networked || !networked->IsSpawned() || networked->HasStateAuthority() ||
                               Time::PreciseUnscaledNow() - asked >= AuthorityWaitSeconds;
                    },
                    Lifetime());
            }
            networked = vehicle ? vehicle->Networked() : nullptr;
            // Everything is checked again, as the wait may have changed it: someone may have got
            // in, or the request may have run out of time. Such a car is left to a later pass.
            if (networked && networked->IsSpawned() && networked->HasStateAuthority() && stillMaster() &&
                !vehicle->IsDrivenByActivePlayer()) {
                // If player 3 owns the car and is still in the room, the car stays and only its
                // runtime state is cleared. If player 3 has left, the car is removed.
                if (ownerActive) {
                    vehicle->ClearRuntimeStateAsOrphan();
                } else {
                    vehicle->DespawnAsAbandoned();
                }
            }
        }
    } catch (...) {
        // The pass ends; the next player to come or go starts another.
    }
}

Task<> MultiplayerManager::OnSceneTransitionAsync(bool loadingIntoMultiplayerGame) {
    // On the way into the game the request and any room must survive, so only the lobby closes.
    if (loadingIntoMultiplayerGame) {
        co_await ShutdownLobbyRunnerAsync();
        co_return;
    }
    // A request that wasn't used must not start a room later on.
    ClearPendingSession();
    // A loss that nobody was shown belongs to that room: it must not open the popup in the next drive alone.
    _unexpectedDisconnectPending = false;
    co_await ShutdownLobbyRunnerAsync();
    co_await LeaveSessionAsync();
}

void MultiplayerManager::EndSessionLocally() {
    // Drops the manager's references without destroying the objects behind them. This also runs
    // when there was no room, so it must cope with empty references.
    LocalVehicle = nullptr;
    LocalAvatar = nullptr;
    Arbiter = nullptr;
    if (SeatController) {
        SeatController->OnSessionEnded();
    }
}

Task<> MultiplayerManager::LeaveSessionAsync() {
    // Detached before anything else: OnShutdown then ignores this runner, and the report and
    // cleanup happen here alone. A second call during the wait finds no runner and returns.
    const Ref<MultiplayerRunner> runner = std::exchange(_sessionRunner, Ref<MultiplayerRunner>());
    EndSessionLocally();
    // Taken out even if there is no runner, so that a stored reason can't be attached to a later
    // room.
    const std::optional<std::string> reason = std::exchange(_sessionEndReason, std::nullopt);
    if (!runner) {
        co_return;
    }
    // Reported before the wait, so the duration doesn't include the shutdown.
    ReportSessionEndedOnce(reason.value_or("left"), {});
    co_await ShutdownRunnerAsync(runner, "Session");
}

// Ends

void MultiplayerManager::OnShutdown(MultiplayerRunner& runner, RoomEndReason reason) {
    // What the connection itself ran into comes first; how the end counts is sorted out below.
    if (reason == RoomEndReason::ConnectionFailed) {
        // Logged for whichever runner it concerns, even one that the checks below ignore.
        Log::Error("[MultiplayerManager] Connect failed: {}", RoomEndReasonName(reason));
    } else if (reason == RoomEndReason::Disconnected && &runner == _sessionRunner.Get() && !_intentionalShutdown) {
        Log::Error("[MultiplayerManager] Disconnected from server: {}", RoomEndReasonName(reason));
    }
    if (&runner == _lobbyRunner.Get()) {
        _lobbyRunner = nullptr;
        // The rooms of a server that is gone can't be entered: the list goes, and the lobby says why.
        const bool left = reason == RoomEndReason::Normal || reason == RoomEndReason::Cancelled;
        // The exchange comes first in the condition, so the flag is cleared on a wanted end too. A
        // lobby that was still joining raises no event, because ConnectLobbyAsync reports that
        // failure.
        if (std::exchange(_lobbyEstablished, false) && !left) {
            Log::Warning("[MultiplayerManager] Lobby connection lost: {}", RoomEndReasonName(reason));
            _sessions.clear();
            SessionListUpdated.Invoke();
            LobbyLost.Invoke(reason);
        }
        return;
    }
    // The runner was detached by whoever closed it, and that code does the reporting and cleanup.
    if (&runner != _sessionRunner.Get()) {
        return;
    }
    const bool keepAliveExpired = std::exchange(_keepAliveExpiredDisconnect, false);
    // A spent keep-alive also ends in a disconnect made by this client, so its reason may look
    // like a normal one. With reason Normal and the flag set, this is false, and the end is
    // reported as "keep_alive_expired" and not as "left".
    const bool expected =
        _intentionalShutdown || _startingSession ||
        (!keepAliveExpired && (reason == RoomEndReason::Normal || reason == RoomEndReason::Cancelled));
    ReportSessionEndedOnce(expected           ? "left"
                           : keepAliveExpired ? "keep_alive_expired"
                                              : "disconnected",
                           std::string(RoomEndReasonName(reason)));
    // Detached before the cleanup, so that IsInSession is already false for code that the cleanup
    // or the events below call.
    const Ref<MultiplayerRunner> ended = std::exchange(_sessionRunner, Ref<MultiplayerRunner>());
    EndSessionLocally();
    if (expected) {
        // During a start, StartPendingSessionAsync still holds the runner and destroys it through
        // LeaveAfterFailedStartAsync.
        if (!_startingSession) {
            ended->Object().Destroy();
        }
        return;
    }
    Log::Error("[MultiplayerManager] Unexpected session shutdown: {}", RoomEndReasonName(reason));
    ended->Object().Destroy();
    // While a scene loads, the loss is also stored as a message for the interface, in addition to
    // the event or pending flag below.
    if (CustomSceneManager::Exists() && CustomSceneManager::Instance()->IsLoading()) {
        SetPendingUiError("Connection lost.");
    }
    RaiseUnexpectedDisconnect();
}

void MultiplayerManager::RaiseUnexpectedDisconnect() {
    const auto* ads = ServiceLocator::TryGetService<IAdService>();
    // Behind a full-screen ad, or with nobody listening, the loss is only noted in the pending
    // flag. The event fires when neither applies.
    if (ads && ads->IsShowingFullscreenAd()) {
        _unexpectedDisconnectPending = true;
    } else if (UnexpectedDisconnect.HasListeners()) {
        UnexpectedDisconnect.Invoke();
    } else {
        _unexpectedDisconnectPending = true;
    }
}

void MultiplayerManager::ReportSessionEndedOnce(const std::string& endReason, const std::string& shutdownReason) {
    // The exchange lets the first caller through and turns the others away, so a room that ends by
    // several routes is reported once, and one that was never established not at all.
    if (!std::exchange(_sessionEstablished, false)) {
        return;
    }
    // The cast drops the fraction: 61.9 seconds are reported as 61.
    const int duration = static_cast<int>(RealSeconds() - _sessionStartedRealtime);
    MultiplayerAnalytics::ReportSessionEnded(endReason, shutdownReason, duration, _region.SelectedRegion());
}

void MultiplayerManager::OnFullscreenAdStarted() {
    const std::shared_ptr<MultiplayerConfig> config = MultiplayerConfig::Instance();
    // Without a configuration, the ad gets 300000 ms, five minutes, the same as the
    // configuration's own default.
    SetBackgroundKeepAlive(config ? config->adKeepAliveBackgroundMs : 300000);
}

void MultiplayerManager::OnFullscreenAdEnded() {
    SetBackgroundKeepAlive(DefaultKeepAliveInBackgroundMs);
}

void MultiplayerManager::SetBackgroundKeepAlive(int milliseconds) {
    // Outside a room there is nothing to set, and a new room starts with the default budget
    // anyway.
    if (!IsInSession()) {
        return;
    }
    MultiplayerKeepAlive* const keepAlive =
        _sessionRunner->Object().GetComponentInChildren<MultiplayerKeepAlive>(Include::Inactive);
    if (!keepAlive) {
        Log::Error(
            "[MultiplayerManager] No MultiplayerKeepAlive found on the session runner; ad keep-alive not applied.");
        return;
    }
    keepAlive->SetKeepAliveInBackgroundMs(milliseconds);
}

void MultiplayerManager::NotifyKeepAliveExpired() {
    // MultiplayerKeepAlive calls this just before it disconnects the link, so the flag is in place
    // when OnShutdown asks for it. Without a runner it stays unset, as no room is left to end.
    if (_sessionRunner) {
        _keepAliveExpiredDisconnect = true;
    }
}

// Local rigs

void MultiplayerManager::SpawnLocalRigs(MainVehicleBehaviour& car) {
    if (!IsInSession()) {
        return;
    }
    MultiplayerRunner& runner = *_sessionRunner;
    runner.SetSceneReady(true);
    const std::shared_ptr<MultiplayerConfig> config = MultiplayerConfig::Instance();
    // Either both rigs can be spawned or neither is: an avatar needs the id of its car.
    if (!config || !config->vehicleTemplate || !config->playerAvatarTemplate) {
        Log::Error("[MultiplayerManager] MultiplayerConfig templates are not wired.");
        return;
    }
    const VehicleStaticData staticData = NetworkDataCodec::BuildLocalVehicleData(car.vehicleID);
    const std::array<std::uint32_t, 3> name = NetworkDataCodec::PackName(SaveManager::PlayerName());
    const Pose pose = car.GetTransform().GetPose();
    const PlayerId local = runner.LocalPlayer();

    // The callback hands the car its static data and owner from within Spawn, before this method
    // goes on to bind it to the local car.
    NetworkObject& carObject = runner.Spawn(*config->vehicleTemplate, pose, [&](NetworkObject& spawned) {
        if (NetworkVehicle* const vehicle = spawned.Object().GetComponent<NetworkVehicle>()) {
            vehicle->InitializeBeforeSpawn(staticData, local);
        }
    });
    LocalVehicle = Ref<NetworkVehicle>(carObject.Object().GetComponent<NetworkVehicle>());
    if (LocalVehicle) {
        LocalVehicle->BindLocalCar(car);
    }
    // The avatar is given this id as it is spawned, which is why the car has to come first.
    const ObjectId carId = carObject.Id();
    NetworkObject& avatarObject = runner.Spawn(*config->playerAvatarTemplate, pose, [&](NetworkObject& spawned) {
        if (NetworkPlayerAvatar* const avatar = spawned.Object().GetComponent<NetworkPlayerAvatar>()) {
            avatar->InitializeBeforeSpawn(name, carId);
        }
    });
    LocalAvatar = Ref<NetworkPlayerAvatar>(avatarObject.Object().GetComponent<NetworkPlayerAvatar>());
    runner.SetPlayerObject(local, avatarObject);
    if (SeatController) {
        // Comes last, once both references are set; either is null if its template lacks the
        // component.
        SeatController->OnSessionStarted(LocalVehicle.Get(), LocalAvatar.Get());
    }
}

} // namespace tolvane
