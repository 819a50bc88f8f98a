#include "multiplayer/session/MultiplayerAuthToken.h"

#include "engine/core/Provider.h"
#include "engine/core/Time.h"
#include "services/rooms/RoomService.h"
#include "shell/save/SaveManager.h"

namespace tolvane::MultiplayerAuthToken {

RoomAuthValues Create(const std::string& userIdOverride) {
    const std::string userId = userIdOverride.empty() ? SaveManager::UserId() : userIdOverride;
    return Provider<RoomService>::Get().CreateAuth(userId);
}

RoomAuthValues Create(const RoomKeyPieces& pieces, const std::string& userId, std::int64_t unixSeconds) {
    // The signing builds the key from the two pieces and wipes it on every way out, a failing digest included.
    return RoomAuth::Create(pieces, userId, unixSeconds);
}

} // namespace tolvane::MultiplayerAuthToken
