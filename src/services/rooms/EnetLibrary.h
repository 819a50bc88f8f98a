#pragma once

#include "services/rooms/RoomWire.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct _ENetAddress;
struct _ENetHost;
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

/// Asks for a connection to a room server, as every client of ours does, and returns its peer (null when the host has
/// no free one). The server lets a connection in only when it is asked with a cookie that the server gave that very
/// address a moment before: a sender that forges its address never sees one, and so holds none of the server's places.
/// The first ask carries none; the server answers it with a disconnect that carries one, and the host, whose intercept
/// this sets, asks again with it on the same peer at once, so that the caller sees only the connection or its end.
/// A game of a release before the cookies reads the answer as a refusal ("ConnectionFailed"), never as a hang.
_ENetPeer* ConnectToRooms(_ENetHost& host, const _ENetAddress& address, std::size_t channels);

/// The server's side of the cookies: a key of its own, made at random; each cookie is good for 10 to 20 s.
class HandshakeCookies {
public:
    HandshakeCookies();
    /// The cookie of that address and port at that time, in s of any steady clock.
    std::uint32_t For(std::uint32_t host, std::uint16_t port, double now) const;
    /// Whether a connection asked with that word comes from where the cookie was given, now or a moment before.
    bool Admits(std::uint32_t word, std::uint32_t host, std::uint16_t port, double now) const;

private:
    std::array<std::uint64_t, 2> _key{};
};

/// The datagram that answers a connection asked without a valid cookie, to the asker's own peer of that number: a
/// disconnect that an older game reads as its refusal, followed by the cookie, where the library stops reading.
inline constexpr std::size_t CookieAnswerBytes = 2 + 8 + 8;
std::array<std::uint8_t, CookieAnswerBytes> CookieAnswer(std::uint16_t askingPeer, std::uint32_t cookie);
/// The cookie that such a datagram carries, and the peer it is for; nothing for any other datagram.
struct CookieFor {
    std::uint16_t peer = 0;
    std::uint32_t cookie = 0;
};
std::optional<CookieFor> ReadCookieAnswer(std::span<const std::uint8_t> datagram);

} // namespace tolvane
