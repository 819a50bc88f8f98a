#pragma once

#include "services/rooms/RoomHall.h"

#include <atomic>
#include <memory>
#include <thread>

namespace tolvane {

/// The room service of one region over UDP: a `RoomHall` behind one port. It serves on the thread that calls Run,
/// or on a thread of its own after Start. Everything else is any thread's.
///
/// The port may be held by several sockets, each served on a thread of its own: the kernel deals the players out
/// between them by their address, and each socket receives, screens and sends for its own. What costs a server of
/// rooms its time is the datagrams themselves, every relay sent to each player apart, so that is what the threads
/// share; the hall's rules run under one lock, a few microseconds a message, and each socket makes the packets of
/// what they said once it has let go of it.
///
/// It is also the hall's doorman. A connection is given a slot only when it is asked for with the cookie that the
/// server gave its address a moment before (`ConnectToRooms` asks so), so a sender of forged addresses holds none.
/// Each datagram is looked at before the UDP library acts on it: a peer that announces a packet larger than any
/// message of the game is dropped before a byte of it is kept, and a peer that has not said a valid Hello may send
/// only the few messages that a Hello needs. A datagram of states or pings beyond its sender's allowed pace is left
/// unread, and the hall is told, so that it sends that peer less. A newcomer over the connection limit, or over the
/// limit of its address, is told "ServiceBusy" at once in the disconnect itself rather than left to time out.
class RoomServer {
public:
    struct Settings {
        RoomRegion region; // the code it serves, and the address it listens on
        RoomKeyPieces pieces;
        int maxPeers = 4000;            // connections at once, lobby and rooms together; at most 4031
        int connectionsPerAddress = 32; // of one IP address: a household or a small office behind one router
        int roomsPerAddress = 8;        // open rooms that the players of one IP address have opened
        double flushInterval = 0.003;   // s: what arrives within it reaches each player as one datagram
        int sockets = 1;                // on the port, a thread each; 0 for one per three cores of the machine, up to 4
    };

    struct Stats {
        int peers = 0;
        int rooms = 0;
        int refused = 0;      // newcomers told that the server or their address is full, since the start
        int expelled = 0;     // peers dropped for what they announced, since the start
        int shed = 0;         // datagrams left unread for coming beyond their sender's pace, since the start
        int cookiesGiven = 0; // connections asked for without the cookie of their address, since the start
        // s of a core that the longest pass of any socket took, since the start: what the players of that socket
        // waited for beyond their line, however busy the machine is with other work.
        double longestPass = 0.0;
    };

    /// The sockets that `Settings::sockets` asks for on this machine.
    static int SocketsFor(int asked);

    /// Throws std::runtime_error when the address can't be had.
    explicit RoomServer(Settings settings);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    int Port() const;
    int Sockets() const;
    /// Serves the first socket on the calling thread and the others on threads of their own, until Stop.
    void Run();
    void Start();
    /// Ends Run, or joins the thread of Start.
    void Stop();
    Stats GetStats() const;

private:
    struct Gate;
    struct Hub;

    std::unique_ptr<Hub> _hub;
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

} // namespace tolvane
