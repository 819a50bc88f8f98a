#pragma once

#include "services/rooms/RoomsConfig.h"

#include <string>

namespace tolvane {

/// The custom authentication values of one connection to the room service: "userid", "ts" and "hmac".
namespace MultiplayerAuthToken {
/// For the saved user unless `userIdOverride` is given, signed now with the service's key.
RoomAuthValues Create(const std::string& userIdOverride = {});
/// The same with the key pieces given and the time fixed; the key is wiped whatever happens.
RoomAuthValues Create(const RoomKeyPieces& pieces, const std::string& userId, std::int64_t unixSeconds);
} // namespace MultiplayerAuthToken

} // namespace tolvane
