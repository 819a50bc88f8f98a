#pragma once

#include "engine/async/Task.h"
#include "shell/boot/OfflinePlayConfig.h"

/// Holds the game behind a popup while the device is offline and the remote policy forbids playing so.
namespace tolvane::InternetRequiredGate {

inline constexpr const char* PopupTitle = "No Internet Connection";
inline constexpr const char* PopupBody =
    "An internet connection is required to play.\nPlease check your connection and try again.";
inline constexpr const char* RetryButtonText = "Retry";
inline constexpr const char* StillOfflineToast = "Still no connection.";
inline constexpr const char* WaitingForConnectionDescription = "Waiting for an internet connection...";
inline constexpr const char* ReasonBoot = "boot";
inline constexpr const char* ReasonConnectionLost = "connection_lost";
inline constexpr float MinRecheckIntervalSeconds = 0.25f;
inline constexpr float MaxRecheckIntervalSeconds = 10.0f;

/// A network is there, which is not to say that any server answers.
bool IsOnline();
/// The popup is up.
bool IsBlocking();

/// From the service once it is ready; before that from the cache, the built-in record or the defaults.
OfflinePlayConfig ResolveConfig();

Task<> EnforceAtBootAsync(CancellationToken token);
/// Ends when the device is online again, or at once when the popup can't be shown. There is never a second popup: a
/// second caller waits for the first. Without a config it resolves one.
Task<> BlockUntilOnlineAsync(std::string reason, bool freezeGame, std::optional<OfflinePlayConfig> config,
                             CancellationToken token);

} // namespace tolvane::InternetRequiredGate
