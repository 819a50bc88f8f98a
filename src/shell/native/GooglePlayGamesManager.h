#pragma once

#include "engine/async/Task.h"
#include "services/device/NativeBridge.h"

namespace tolvane {

/// Its message is the native side's.
struct GooglePlayGamesAuthException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The game's side of the store's sign-in. Nothing in the game asks for a sign-in, so its answers find nobody waiting.
/// The first use of any operation creates and configures the native manager.
namespace GooglePlayGamesManager {

struct PendingRequests {
    std::optional<TaskSource<std::string>> signIn; // ends with the sign-in token
    std::optional<TaskSource<std::string>> avatarUrl;
};

const NativeObject& ManagerJavaObject();
PendingRequests& Pending();

void HandleAuthenticationSuccess(const std::string& signInToken);
void HandleAuthenticationFailed(const std::string& error);
/// An empty URL fails the request.
void HandleAvatarUrlRetrieved(const std::string& avatarUrl);

} // namespace GooglePlayGamesManager
} // namespace tolvane
