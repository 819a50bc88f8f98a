#include "support/LoopbackLink.h"

namespace tolvane {

LoopbackLink::LoopbackLink(int port, const std::string& from, std::uint32_t mtu) {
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
    _peer = enet_host_connect(_host, &server, RoomChannels, 0);
}

LoopbackLink::~LoopbackLink() {
    enet_peer_reset(_peer);
    enet_host_destroy(_host);
}

} // namespace tolvane
