#include "shell/remoteconfig/VarnexAuth.h"

#include "engine/async/Wait.h"
#include "engine/core/GameStatic.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Time.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/PreferenceStore.h"
#include "shell/remoteconfig/FlagRecord.h"
#include "shell/remoteconfig/UtcText.h"
#include "shell/save/SaveKeys.h"

#include <nlohmann/json.hpp>

namespace tolvane::VarnexAuth {
namespace {

struct Token {
    std::string text;
    DateTime expiresAt = UtcText::Earliest;

    bool Lasts(std::chrono::minutes margin = {}) const { return !text.empty() && expiresAt > Time::Utc() + margin; }
};

struct Session {
    Token access;
    Token refresh;
    std::string userId;
    std::string environmentId;
};

struct VarnexTokenResponse {
    std::string accessToken;
    std::string accessExpiresAt;
    std::string refreshToken;
    std::string refreshExpiresAt;
    std::string userId;

    void Describe(Fields& field) {
        field("access_token", accessToken);
        field("access_expires_at", accessExpiresAt);
        field("refresh_token", refreshToken);
        field("refresh_expires_at", refreshExpiresAt);
        field("user_id", userId);
    }
};

GameStatic<Session> session;
GameStatic<bool> authInFlight;

DateTime ParseExpiry(std::string_view text) {
    return UtcText::Parse(text).value_or(UtcText::Earliest);
}

void Flush() {
    CredentialStore::Current().Flush();
    PreferenceStore::Current().Flush();
}

void SaveToPrefs() {
    CredentialStore& secrets = CredentialStore::Current();
    PreferenceStore& store = PreferenceStore::Current();
    secrets.SetString(SaveKeys::VarnexAccessToken, session->access.text);
    secrets.SetString(SaveKeys::VarnexRefreshToken, session->refresh.text);
    store.SetString(SaveKeys::VarnexAccessExpires, UtcText::Write(session->access.expiresAt));
    store.SetString(SaveKeys::VarnexRefreshExpires, UtcText::Write(session->refresh.expiresAt));
    store.SetString(SaveKeys::VarnexAuthUserId, session->userId);
    store.SetString(SaveKeys::VarnexAuthEnvId, session->environmentId);
    Flush();
}

void Clear() {
    session = Session();
    for (const std::string_view key : {SaveKeys::VarnexAccessToken, SaveKeys::VarnexRefreshToken}) {
        CredentialStore::Current().DeleteKey(key);
    }
    for (const std::string_view key : {SaveKeys::VarnexAccessExpires, SaveKeys::VarnexRefreshExpires,
                                       SaveKeys::VarnexAuthUserId, SaveKeys::VarnexAuthEnvId}) {
        PreferenceStore::Current().DeleteKey(key);
    }
    Flush();
}

void LoadFromPrefsIfNeeded(const std::string& userId, const std::string& environmentId) {
    if (!session->access.text.empty() || !session->refresh.text.empty()) {
        return;
    }
    const PreferenceStore& store = PreferenceStore::Current();
    if (store.GetString(SaveKeys::VarnexAuthUserId) != userId ||
        store.GetString(SaveKeys::VarnexAuthEnvId) != environmentId) {
        Clear();
        return;
    }
    const auto load = [&store](std::string_view tokenKey, std::string_view expiryKey) {
        return Token{CredentialStore::Current().GetString(tokenKey), ParseExpiry(store.GetString(expiryKey))};
    };
    session = {load(SaveKeys::VarnexAccessToken, SaveKeys::VarnexAccessExpires),
               load(SaveKeys::VarnexRefreshToken, SaveKeys::VarnexRefreshExpires), userId, environmentId};
}

Task<VarnexTokenResponse> PostAsync(VarnexEndpoint endpoint, std::string path, Json body, CancellationToken token) {
    const HttpResponse response = co_await endpoint.PostAsync(path, PrintJson(body), {}, token);
    if (!response.Succeeded()) {
        throw VarnexError(fmt::format("Varnex auth request failed: {} {}", response.status, response.error));
    }
    if (response.body.empty()) {
        throw VarnexError("Varnex auth response was empty.");
    }
    const std::optional<VarnexTokenResponse> reply = ParseFlagRecord<VarnexTokenResponse>(response.body);
    if (!reply) {
        throw VarnexError("Varnex auth response could not be parsed.");
    }
    if (!IsSafeHeaderText(reply->accessToken) || !IsSafeHeaderText(reply->refreshToken)) {
        throw VarnexError("Varnex auth response had a token with control characters.");
    }
    co_return *reply;
}

Task<> MintAsync(VarnexEndpoint endpoint, std::string userId, CancellationToken token) {
    const Json request = {{"user_id", userId}, {"environment_id", endpoint.environmentId}};
    const VarnexTokenResponse reply = co_await PostAsync(endpoint, "/v1/client/auth/token", request, token);
    if (strings::IsBlank(reply.accessToken)) {
        throw VarnexError("Varnex auth response had no access_token.");
    }
    session = {.access = {reply.accessToken, ParseExpiry(reply.accessExpiresAt)},
               .refresh = {reply.refreshToken, ParseExpiry(reply.refreshExpiresAt)},
               .userId = reply.userId.empty() ? userId : reply.userId,
               .environmentId = endpoint.environmentId};
    SaveToPrefs();
}

Task<> RefreshAsync(VarnexEndpoint endpoint, CancellationToken token) {
    const Json request = {{"refresh_token", session->refresh.text}};
    const VarnexTokenResponse reply = co_await PostAsync(endpoint, "/v1/client/auth/refresh", request, token);
    if (strings::IsBlank(reply.accessToken)) {
        throw VarnexError("Refresh response had no access_token.");
    }
    session->access = {reply.accessToken, ParseExpiry(reply.accessExpiresAt)};
    if (!reply.refreshToken.empty()) {
        session->refresh = {reply.refreshToken, ParseExpiry(reply.refreshExpiresAt)};
    }
    SaveToPrefs();
}

} // namespace

Task<> EnsureValidAccessTokenAsync(VarnexEndpoint endpoint, std::string userId, CancellationToken token) {
    if (!endpoint.IsConfigured() || userId.empty()) {
        throw VarnexError("Varnex auth requires base URL, environment id, and user id.");
    }
    while (*authInFlight) {
        co_await NextFrame(token);
    }
    LoadFromPrefsIfNeeded(userId, endpoint.environmentId);
    if (session->access.Lasts(std::chrono::minutes(RefreshThresholdMinutes))) {
        co_return;
    }

    authInFlight = true;
    const ScopeExit landed([] { authInFlight = false; });
    if (session->refresh.Lasts()) {
        try {
            co_await RefreshAsync(endpoint, token);
            co_return;
        } catch (const OperationCancelled&) {
            throw;
        } catch (const std::exception& error) {
            Log::Error("[VarnexAuth] Refresh failed ({}); re-minting from device id.", error.what());
        }
    }
    co_await MintAsync(endpoint, userId, token);
}

const std::string& AccessToken() {
    return session->access.text;
}

bool IsAuthenticated() {
    return session->access.Lasts();
}

DateTime AccessTokenExpiresAt() {
    return session->access.expiresAt;
}

DateTime RefreshTokenExpiresAt() {
    return session->refresh.expiresAt;
}

} // namespace tolvane::VarnexAuth
