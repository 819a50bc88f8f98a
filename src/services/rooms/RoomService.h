#pragma once

#include "engine/async/Task.h"
#include "services/rooms/RoomClient.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace tolvane {

class RoomServer;

/// A region with the round trip measured to it; 0 when it did not answer.
struct RoomRegionPing {
    std::string code;
    int pingMs = 0;
    bool operator==(const RoomRegionPing&) const = default;
};

/// The room service as the game reaches it: the regions of a `rooms.config`, or, with none, one region on loopback
/// whose server the game starts in its own process when nobody answers there. The loopback key pieces are made once
/// for the user and kept in a file of theirs, so that two games of one user meet.
class RoomService {
public:
    /// An empty `configFile` means loopback, with the pieces kept in `loopbackFile`.
    RoomService(std::filesystem::path configFile, std::filesystem::path loopbackFile);
    ~RoomService();

    /// Read on first use. Throws std::runtime_error when the file is unusable.
    const RoomsConfig& Config();
    bool IsLoopback() const { return _configFile.empty(); }

    /// Pings every region on a worker; a region that answers reports at least 1 ms.
    Task<std::vector<RoomRegionPing>> QueryRegionsAsync();
    /// A client for one lobby or room connection.
    std::unique_ptr<RoomClient> CreateClient();
    /// "userid", "ts" and "hmac" for this user, now; a fresh signature for each connection.
    RoomAuthValues CreateAuth(const std::string& userId);

    /// Blocks for up to `timeoutMs`. Any thread.
    static int MeasurePing(const RoomRegion& region, int timeoutMs);

private:
    void EnsureLoopbackServer();

    std::filesystem::path _configFile;
    std::filesystem::path _loopbackFile;
    std::mutex _lock;
    std::optional<RoomsConfig> _config;
    std::unique_ptr<RoomServer> _server;
    bool _loopbackChecked = false;
};

} // namespace tolvane
