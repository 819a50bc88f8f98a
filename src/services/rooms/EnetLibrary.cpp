#include "services/rooms/EnetLibrary.h"

#include <algorithm>
#include <enet/enet.h>
#include <utility>

#include <atomic>
#include <chrono>
#include <mutex>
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
