#pragma once

#include "services/rooms/RoomWire.h"

#include <cstddef>
#include <cstdint>
#include <optional>

struct _ENetPeer;

namespace tolvane {

/// Keeps the UDP library initialised while any client or server lives. Include only in the .cpp files of this folder.
class EnetLibrary {
public:
    EnetLibrary();
    ~EnetLibrary();
    EnetLibrary(const EnetLibrary&) = delete;
    EnetLibrary& operator=(const EnetLibrary&) = delete;
};

inline constexpr int ReliableChannel = 0;
inline constexpr int StateChannel = 1;
inline constexpr int RoomChannels = 2;

/// The most that one packet to that peer may carry and still travel as one datagram. The library cuts a larger one into
/// fragments, and sends those reliably whatever the packet's flags: they wait for each other and for the peer's
/// acknowledgements. So a packet meant to go unreliably, a state that a newer one replaces, must stay within this.
std::size_t WholeDatagramBytes(const _ENetPeer& peer);

/// When the server ends a connection before any message could carry the reason (a full server, a packet that it
/// won't take), the reason rides in the data word of the disconnect itself. 0 says nothing, as a client's own
/// goodbye does.
std::uint32_t DisconnectData(RoomEndReason reason);
/// The reason that a disconnect's data word carries, if it carries one.
std::optional<RoomEndReason> DisconnectReason(std::uint32_t data);

} // namespace tolvane
