#pragma once

#include "services/rooms/RoomClient.h"
#include "services/rooms/RoomServer.h"

#include <chrono>
#include <memory>
#include <string>

namespace tolvane {

/// A room server of its own on a free loopback port, serving the region "eu", and the configuration that reaches it.
struct LoopbackRooms {
    LoopbackRooms() : config(RoomsConfig::Generate({})) {
        server = std::make_unique<RoomServer>(
            RoomServer::Settings{.region = {.code = "eu", .host = "127.0.0.1", .port = 0}, .pieces = config.pieces});
        server->Start();
        config.regions = {{.code = "eu", .host = "127.0.0.1", .port = server->Port()}};
    }

    /// Authentication of that user, signed now with the key pieces: good for one connection.
    static RoomAuthValues Auth(const std::string& user, const RoomKeyPieces& pieces) {
        return RoomAuth::CreateNow(pieces, user);
    }
    RoomAuthValues Auth(const std::string& user) const { return Auth(user, config.pieces); }

    RoomsConfig config;
    std::unique_ptr<RoomServer> server;
};

} // namespace tolvane
