#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "foundation/singletons/SingletonComponent.h"

#include <optional>
#include <string>

namespace tolvane {

class MainVehicleBehaviour;

/// Online play, as the rest of the game sees it. Lasts from the boot to the end.
/// No room can be requested yet, so there is never a session.
class MultiplayerManager final : public SingletonComponent<MultiplayerManager> {
public:
    struct SessionStartOutcome {
        bool success = false;
        std::string errorMessage; // a sentence for the player
    };

    static void CreateIfMissing();

    bool HasPendingSession() const { return false; }
    bool IsInSession() const { return false; }
    bool IsMultiplayerIntent() const { return HasPendingSession() || IsInSession(); }

    /// Before every scene switch. Unless that leads into an online game, it drops the request and leaves the session.
    Task<> OnSceneTransitionAsync(bool loadingIntoMultiplayerGame);
    Task<SessionStartOutcome> StartPendingSessionAsync(CancellationToken token);
    Task<> LeaveSessionAsync();
    /// Reported when the session next ends.
    void NoteSessionEndReason(std::string reason) { _endReason = std::move(reason); }

    /// Puts the player's car and character into the running session.
    void SpawnLocalRigs(MainVehicleBehaviour& /*car*/) {}
    /// A free place near the base point.
    Pose GetLocalSpawnPose(const Transform& basePoint) const { return basePoint.GetPose(); }

    /// Keeps a message for the main menu, which takes it and shows it once.
    void SetPendingUiError(std::string message) { _pendingUiError = std::move(message); }
    std::optional<std::string> ConsumePendingUiError() { return std::exchange(_pendingUiError, std::nullopt); }

    /// The session was lost without being left. Raised only while someone listens and no full-screen ad shows;
    /// otherwise the loss waits for `ConsumeUnexpectedDisconnectPending`.
    Event<> UnexpectedDisconnect;
    /// Whether a loss is waiting to be told, which it then no longer is.
    bool ConsumeUnexpectedDisconnectPending() { return std::exchange(_unexpectedDisconnectPending, false); }

    /// A session is held for longer while an ad keeps the game still.
    void OnFullscreenAdStarted() {}
    void OnFullscreenAdEnded() {}

private:
    void OnCreate() override;

    std::string _endReason;
    std::optional<std::string> _pendingUiError;
    bool _unexpectedDisconnectPending = false;
};

} // namespace tolvane
