#pragma once

#include "services/rooms/RoomWire.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

/// Connections to a room server from one loopback address that speak the UDP library's protocol and nothing of the
/// game's: they say no Hello, send what they are told to, and leave without a goodbye. The hostile side of the tests
/// that attack the server.
class RoomCrowd {
public:
    /// Starts `count` connections from `from` to the server on 127.0.0.1 at that port.
    RoomCrowd(const std::string& from, int count, int port);
    ~RoomCrowd();
    RoomCrowd(const RoomCrowd&) = delete;
    RoomCrowd& operator=(const RoomCrowd&) = delete;

    /// Runs the library for up to that long in s, or until the condition holds; once at least.
    void Service(double seconds, const std::function<bool()>& done = {});
    /// The same packet of that many bytes on every connection that is in; the library sends a large one in fragments.
    void SendToAll(std::size_t bytes);

    /// Connects anew in place of every connection that the server has ended since the last call; how many.
    int Renew();

    /// Connections that the library has let in and the server has not ended.
    int In() const;
    /// Connections that the server ended with that reason in the disconnect, or with none.
    int Ended(std::optional<RoomEndReason> reason) const;
    int Ended() const;

private:
    struct Library;

    std::unique_ptr<Library> _library;
};

} // namespace tolvane
