#pragma once

#include "services/rooms/EnetLibrary.h"
#include "services/rooms/RoomWire.h"
#include "services/rooms/RoomsConfig.h"

#include <enet/enet.h>

#include <cstdint>
#include <span>
#include <string>

namespace tolvane {

/// One connection of the UDP library to a room server on 127.0.0.1, from the loopback address of one's choice: what
/// the tests that speak to the server as a hostile client send and receive through. It owns its host; the destructor
/// drops the connection without a word.
class LoopbackLink {
public:
    /// Starts connecting; the host's service reports when it is in. A datagram size other than 0 is what the connection
    /// asks for instead of the library's own.
    explicit LoopbackLink(int port, const std::string& from = "127.0.0.1", std::uint32_t mtu = 0);
    ~LoopbackLink();
    LoopbackLink(const LoopbackLink&) = delete;
    LoopbackLink& operator=(const LoopbackLink&) = delete;

    /// Bytes as one packet: reliably and in order, or unsequenced on the states' channel as a game sends its states.
    void Send(std::span<const std::uint8_t> bytes, bool reliable = true);
    /// One of the game's messages, the same way.
    void Say(const ClientMessageAny& message, bool reliable = true);
    /// A Hello of that user, signed with the key pieces that every player has and stamped at that Unix time.
    void Hello(const RoomKeyPieces& pieces, const std::string& user, std::int64_t stamp);

    ENetHost* Host() const { return _host; }
    ENetPeer* Peer() const { return _peer; }

private:
    EnetLibrary _library;
    ENetHost* _host = nullptr;
    ENetPeer* _peer = nullptr;
};

/// The system clock in Unix seconds, what a game stamps its Hello with.
std::int64_t UnixNow();

} // namespace tolvane
