/*
 * Speaks to a local room server over a connection of its own. A message is encoded, and a Hello
 * signed first, before it goes out as a packet by the one sending call. The caller has to run the
 * host's service, as connecting is only begun here.
 */
#include "support/LoopbackLink.h"

#include <chrono>
#include <vector>

namespace tolvane {

LoopbackLink::LoopbackLink(int port, const std::string& from, std::uint32_t mtu) {
    // The port stays 0, so the system picks a free one.
    ENetAddress local{};
    enet_address_set_host_ip(&local, from.c_str());
    _host = enet_host_create(&local, 1, RoomChannels, 0, 0);
    if (mtu != 0) {
        // The host's peers took the library's size when the host was made.
        _host->mtu = mtu;
        _host->peers[0].mtu = mtu;
    }
    ENetAddress server{};
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = static_cast<enet_uint16>(port);
    _peer = ConnectToRooms(*_host, server, RoomChannels);
}

LoopbackLink::~LoopbackLink() {
    // The peer is part of the host, so it goes first.
    enet_peer_reset(_peer);
    enet_host_destroy(_host);
}

void LoopbackLink::Send(std::span<const std::uint8_t> bytes, bool reliable) {
    enet_peer_send(_peer, reliable ? ReliableChannel : StateChannel,
                   enet_packet_create(bytes.data(), bytes.size(),
                                      reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED));
    // Sending only queues the packet; the flush puts it out now.
    enet_host_flush(_host);
}

void LoopbackLink::Say(const ClientMessageAny& message, bool reliable) {
    Send(RoomWire::Encode(message), reliable);
}

void LoopbackLink::Hello(const RoomKeyPieces& pieces, const std::string& user, std::int64_t stamp) {
    const RoomAuthValues auth = RoomAuth::Create(pieces, user, stamp);
    Say(ClientMessage::Hello{auth.Parameter("userid"), auth.Parameter("ts"), auth.Parameter("hmac")});
}

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace tolvane
