#pragma once

#include "engine/core/Format.h"
#include "shell/remoteconfig/VarnexEndpoint.h"

/// The bearer token of the remote-configuration service. It and the token that renews it are kept across runs in the
/// credential store; their expiries and their owner are kept in the preferences.
namespace tolvane::VarnexAuth {

/// A token with this little time left is renewed.
inline constexpr int RefreshThresholdMinutes = 1;

/// Keeps the stored token, refreshes it or has a new one issued, whichever is the first to work. When it fails, the
/// tokens are as they were. One exchange runs at a time; a second caller waits for it.
Task<> EnsureValidAccessTokenAsync(VarnexEndpoint endpoint, std::string userId, CancellationToken token);

/// Empty when there is none.
const std::string& AccessToken();
bool IsAuthenticated();
/// The year 1 when unknown.
DateTime AccessTokenExpiresAt();
DateTime RefreshTokenExpiresAt();

} // namespace tolvane::VarnexAuth
