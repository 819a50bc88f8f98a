#include "services/rooms/EnetLibrary.h"

#include <algorithm>
#include <enet/enet.h>
#include <utility>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>

namespace tolvane {
namespace {

std::mutex users;
int userCount = 0;

} // namespace

EnetLibrary::EnetLibrary() {
    const std::lock_guard lock(users);
    if (userCount == 0 && enet_initialize() != 0) {
        throw std::runtime_error("the UDP library did not start");
    }
    ++userCount;
}

EnetLibrary::~EnetLibrary() {
    const std::lock_guard lock(users);
    if (--userCount == 0) {
        enet_deinitialize();
    }
}

std::size_t WholeDatagramBytes(const ENetPeer& peer) {
    // As the library reckons a fragment's share of a datagram.
    std::size_t overhead = sizeof(ENetProtocolHeader) + sizeof(ENetProtocolSendFragment);
    if (peer.host && peer.host->checksum) {
        overhead += sizeof(enet_uint32);
    }
    return peer.mtu > overhead ? peer.mtu - overhead : 0;
}

} // namespace tolvane

namespace tolvane {
namespace {

// Set apart from small numbers, so that a peer's stray word is not read as a reason.
constexpr std::uint32_t ReasonTag = 0x54520000;

} // namespace

std::uint32_t DisconnectData(RoomEndReason reason) {
    return ReasonTag | static_cast<std::uint32_t>(reason);
}

std::optional<RoomEndReason> DisconnectReason(std::uint32_t data) {
    const std::uint32_t code = data & 0xFFFFu;
    if ((data & 0xFFFF0000u) != ReasonTag || code >= static_cast<std::uint32_t>(RoomEndReasonCount)) {
        return std::nullopt;
    }
    return static_cast<RoomEndReason>(code);
}

namespace {

// s that one key of the cookies' clock lasts; a cookie of this span or the last is good.
constexpr double CookieSpan = 10.0;
// Follows the disconnect in a cookie's answer. Its first byte names no command of the library's, where an older
// game's library stops reading.
constexpr std::array<std::uint8_t, 4> CookieMark = {0xFF, 'T', 'V', 'C'};
constexpr std::size_t MarkAt = 2 + sizeof(ENetProtocolDisconnect);

std::uint64_t Mix(std::array<std::uint64_t, 2> key, std::uint64_t first, std::uint64_t second) {
    // SipHash-2-4 of two words: a keyed hash that nobody without the key can forecast.
    std::uint64_t v0 = key[0] ^ 0x736f6d6570736575ull;
    std::uint64_t v1 = key[1] ^ 0x646f72616e646f6dull;
    std::uint64_t v2 = key[0] ^ 0x6c7967656e657261ull;
    std::uint64_t v3 = key[1] ^ 0x7465646279746573ull;
    const auto round = [&] {
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    };
    for (const std::uint64_t word : {first, second, std::uint64_t{16} << 56}) {
        v3 ^= word;
        round();
        round();
        v0 ^= word;
    }
    v2 ^= 0xFF;
    for (int i = 0; i < 4; ++i) {
        round();
    }
    return v0 ^ v1 ^ v2 ^ v3;
}

/// Asks again with the server's cookie, on the same peer, so that whoever holds the peer holds the new connection.
int AnswerCookie(ENetHost* host, ENetEvent*) {
    const std::optional<CookieFor> answer = ReadCookieAnswer({host->receivedData, host->receivedDataLength});
    if (!answer || answer->peer >= host->peerCount) {
        return 0;
    }
    ENetPeer& peer = host->peers[answer->peer];
    if (peer.state != ENET_PEER_STATE_CONNECTING || peer.address.host != host->receivedAddress.host ||
        peer.address.port != host->receivedAddress.port) {
        return 0;
    }
    const ENetAddress address = peer.address;
    const std::size_t channels = peer.channelCount;
    void* const data = peer.data;
    enet_peer_reset(&peer);
    // The library takes the first free peer of the host: shown only this one, it takes this one.
    ENetPeer* const peers = host->peers;
    const std::size_t count = host->peerCount;
    host->peers = &peer;
    host->peerCount = 1;
    enet_host_connect(host, &address, channels, answer->cookie);
    host->peers = peers;
    host->peerCount = count;
    peer.data = data;
    return 1;
}

} // namespace

ENetPeer* ConnectToRooms(ENetHost& host, const ENetAddress& address, std::size_t channels) {
    host.intercept = AnswerCookie;
    return enet_host_connect(&host, &address, channels, 0);
}

HandshakeCookies::HandshakeCookies() {
    std::random_device random;
    for (std::uint64_t& word : _key) {
        word = (static_cast<std::uint64_t>(random()) << 32) | random();
    }
}

std::uint32_t HandshakeCookies::For(std::uint32_t host, std::uint16_t port, double now) const {
    const auto span = static_cast<std::uint64_t>(std::max(0.0, std::floor(now / CookieSpan)));
    const auto cookie = static_cast<std::uint32_t>(Mix(_key, (std::uint64_t{port} << 32) | host, span));
    return cookie != 0 ? cookie : 1; // 0 is an ask without one
}

bool HandshakeCookies::Admits(std::uint32_t word, std::uint32_t host, std::uint16_t port, double now) const {
    return word != 0 && (word == For(host, port, now) || word == For(host, port, now - CookieSpan));
}

std::array<std::uint8_t, CookieAnswerBytes> CookieAnswer(std::uint16_t askingPeer, std::uint32_t cookie) {
    std::array<std::uint8_t, CookieAnswerBytes> datagram{};
    const enet_uint16 header = htons(askingPeer);
    ENetProtocolDisconnect command{};
    command.header.command = static_cast<enet_uint8>(static_cast<int>(ENET_PROTOCOL_COMMAND_DISCONNECT) |
                                                     static_cast<int>(ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED));
    command.header.channelID = 0xFF;
    command.header.reliableSequenceNumber = htons(1);
    command.data = htonl(DisconnectData(RoomEndReason::ConnectionFailed));
    const enet_uint32 word = htonl(cookie);
    std::memcpy(datagram.data(), &header, sizeof header);
    std::memcpy(datagram.data() + sizeof header, &command, sizeof command);
    std::memcpy(datagram.data() + MarkAt, CookieMark.data(), CookieMark.size());
    std::memcpy(datagram.data() + MarkAt + CookieMark.size(), &word, sizeof word);
    return datagram;
}

std::optional<CookieFor> ReadCookieAnswer(std::span<const std::uint8_t> datagram) {
    if (datagram.size() != CookieAnswerBytes ||
        !std::equal(CookieMark.begin(), CookieMark.end(), datagram.begin() + MarkAt) ||
        (datagram[2] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_DISCONNECT) {
        return std::nullopt;
    }
    enet_uint16 header = 0;
    enet_uint32 word = 0;
    std::memcpy(&header, datagram.data(), sizeof header);
    std::memcpy(&word, datagram.data() + MarkAt + CookieMark.size(), sizeof word);
    header = ntohs(header);
    if ((header & (ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK)) != 0) {
        return std::nullopt;
    }
    return CookieFor{.peer = header, .cookie = ntohl(word)};
}

} // namespace tolvane

// The library keeps its time in milliseconds from the time of day. A device's clock set on or back, by its player or
// by the network, then read to it as that long without an answer to whatever it had sent, and it dropped every peer
// at once: a game from its room, a server its players. It reads its time only through these two, which take the place
// of its own for the whole program, on a clock that never jumps.
namespace {

std::atomic<std::int64_t> enetEpochMs = 0;

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

extern "C" {

enet_uint32 enet_time_get() {
    return static_cast<enet_uint32>(SteadyMs() - enetEpochMs.load(std::memory_order_relaxed));
}

void enet_time_set(enet_uint32 newTime) {
    enetEpochMs.store(SteadyMs() - newTime, std::memory_order_relaxed);
}

} // extern "C"
