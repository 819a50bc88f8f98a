#pragma once

#include "services/rooms/RoomHall.h"

#include <atomic>
#include <memory>
#include <thread>

namespace tolvane {

/// The room service of one region over UDP: a `RoomHall` behind one socket. It serves on the thread that calls
/// Run, or on a thread of its own after Start. Everything else is any thread's.
///
/// It is also the hall's doorman. Each datagram is looked at before the UDP library acts on it: a peer that announces
/// a packet larger than any message of the game is dropped before a byte of it is kept, and a peer that has not said
/// a valid Hello may send only the few messages that a Hello needs. A newcomer over the connection limit, or over the
/// limit of its address, is told "ServiceBusy" at once in the disconnect itself rather than left to time out.
class RoomServer {
public:
    struct Settings {
        RoomRegion region; // the code it serves, and the address it listens on
        RoomKeyPieces pieces;
        int maxPeers = 4000;            // connections at once, lobby and rooms together; at most 4031
        int connectionsPerAddress = 32; // of one IP address: a household or a small office behind one router
        double flushInterval = 0.004;   // s: what arrives within it reaches each player as one datagram
    };

    struct Stats {
        int peers = 0;
        int rooms = 0;
        int refused = 0;  // newcomers told that the server or their address is full, since the start
        int expelled = 0; // peers dropped for what they announced, since the start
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
    std::atomic<int> _refused = 0;
    std::atomic<int> _expelled = 0;
    std::thread _thread;
};

} // namespace tolvane
