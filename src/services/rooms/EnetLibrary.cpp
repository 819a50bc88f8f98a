#include "services/rooms/EnetLibrary.h"

#include <algorithm>
#include <enet/enet.h>
#include <utility>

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
