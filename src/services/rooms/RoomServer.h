#pragma once

#include "services/rooms/RoomHall.h"

#include <atomic>
#include <memory>
#include <thread>

namespace tolvane {

/// The room service of one region over UDP: a `RoomHall` behind one socket. It serves on the thread that calls
/// Run, or on a thread of its own after Start. Everything else is any thread's.
class RoomServer {
public:
    struct Settings {
        RoomRegion region; // the code it serves, and the address it listens on
        RoomKeyPieces pieces;
        int maxPeers = 4000;          // connections at once, lobby and rooms together
        double flushInterval = 0.004; // s: what arrives within it reaches each player as one datagram
    };

    struct Stats {
        int peers = 0;
        int rooms = 0;
    };

    /// Throws std::runtime_error when the address can't be had.
    explicit RoomServer(Settings settings);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    int Port() const;
    void Run();
    void Start();
    /// Ends Run, or joins the thread of Start.
    void Stop();
    Stats GetStats() const;

private:
    struct Socket;

    std::unique_ptr<Socket> _socket;
    std::atomic<bool> _stopping = false;
    std::atomic<int> _peers = 0;
    std::atomic<int> _rooms = 0;
    std::thread _thread;
};

} // namespace tolvane
