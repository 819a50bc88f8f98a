#include "support/RoomCrowd.h"

#include "services/rooms/EnetLibrary.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace tolvane {

struct RoomCrowd::Library {
    EnetLibrary library;
    ENetHost* host = nullptr;
    std::vector<ENetPeer*> in;
    std::vector<std::optional<RoomEndReason>> ends;
    std::size_t renewed = 0; // of the ends
    ENetAddress server{};

    void Note(const ENetEvent& event) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            in.push_back(event.peer);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            std::erase(in, event.peer);
            ends.push_back(DisconnectReason(event.data));
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        }
    }
};

RoomCrowd::RoomCrowd(const std::string& from, int count, int port) : _library(std::make_unique<Library>()) {
    ENetAddress local{};
    enet_address_set_host_ip(&local, from.c_str());
    _library->host = enet_host_create(&local, static_cast<std::size_t>(count), RoomChannels, 0, 0);
    if (!_library->host) {
        throw std::runtime_error("no socket on " + from);
    }
    enet_address_set_host_ip(&_library->server, "127.0.0.1");
    _library->server.port = static_cast<enet_uint16>(port);
    for (int i = 0; i < count; ++i) {
        ConnectToRooms(*_library->host, _library->server, RoomChannels);
    }
}

RoomCrowd::~RoomCrowd() {
    ENetHost* host = _library->host;
    for (std::size_t i = 0; i < host->peerCount; ++i) {
        enet_peer_reset(&host->peers[i]);
    }
    enet_host_destroy(host);
}

void RoomCrowd::Service(double seconds, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        ENetEvent event{};
        while (enet_host_service(_library->host, &event, seconds > 0.0 ? 1 : 0) > 0) {
            _library->Note(event);
        }
    } while (std::chrono::steady_clock::now() < until && !(done && done()));
}

void RoomCrowd::SendToAll(std::size_t bytes) {
    ENetPacket* packet = enet_packet_create(nullptr, bytes, ENET_PACKET_FLAG_RELIABLE);
    std::fill_n(packet->data, bytes, std::uint8_t{0x5A});
    for (ENetPeer* peer : _library->in) {
        enet_peer_send(peer, ReliableChannel, packet);
    }
    if (packet->referenceCount == 0) {
        enet_packet_destroy(packet);
    }
    enet_host_flush(_library->host);
}

int RoomCrowd::Renew() {
    int renewed = 0;
    for (; _library->renewed < _library->ends.size(); ++_library->renewed) {
        renewed += ConnectToRooms(*_library->host, _library->server, RoomChannels) ? 1 : 0;
    }
    return renewed;
}

int RoomCrowd::In() const {
    return static_cast<int>(_library->in.size());
}

int RoomCrowd::Ended(std::optional<RoomEndReason> reason) const {
    return static_cast<int>(std::ranges::count(_library->ends, reason));
}

int RoomCrowd::Ended() const {
    return static_cast<int>(_library->ends.size());
}

} // namespace tolvane
