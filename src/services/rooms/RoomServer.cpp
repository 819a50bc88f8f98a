#include "services/rooms/RoomServer.h"

#include "services/rooms/EnetLibrary.h"

#include <algorithm>
#include <enet/enet.h>
#include <fmt/format.h>
#include <utility>

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace tolvane {
namespace {

// What the library may hold for one peer. A player's messages are far smaller than a datagram, so these bound only
// what a hostile peer can make the server keep in fragments; the largest bundle that the server sends (a full room
// list beside a full room's snapshot) stays well within the packet size, which counts both ways.
constexpr std::size_t LargestPacket = 1 << 20;
constexpr std::size_t LargestWaiting = 64 << 10;

} // namespace

struct RoomServer::Socket final : RoomHall::Outbox {
    Settings settings;
    EnetLibrary library;
    ENetHost* host = nullptr;
    std::unordered_map<RoomHall::PeerId, ENetPeer*> peers;
    RoomHall::PeerId nextPeer = 1;
    std::unique_ptr<RoomHall> hall;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    explicit Socket(Settings given) : settings(std::move(given)) {
        ENetAddress address{};
        if (enet_address_set_host_ip(&address, settings.region.host.c_str()) != 0 &&
            enet_address_set_host(&address, settings.region.host.c_str()) != 0) {
            throw std::runtime_error(fmt::format("the room server can't resolve {}", settings.region.host));
        }
        address.port = static_cast<enet_uint16>(settings.region.port);
        host = enet_host_create(&address, static_cast<std::size_t>(settings.maxPeers), RoomChannels, 0, 0);
        if (!host) {
            throw std::runtime_error(
                fmt::format("the room server can't listen on {}:{}", settings.region.host, settings.region.port));
        }
        host->maximumPacketSize = LargestPacket;
        host->maximumWaitingData = LargestWaiting;
        hall = std::make_unique<RoomHall>(RoomHall::Settings{.region = settings.region.code, .pieces = settings.pieces},
                                          *this);
    }

    ~Socket() override {
        hall.reset();
        for (const auto& [id, peer] : peers) {
            enet_peer_reset(peer);
        }
        enet_host_destroy(host);
    }

    double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); }

    void Send(RoomHall::PeerId id, bool reliable, std::vector<std::uint8_t> bundle) override {
        const auto found = peers.find(id);
        if (found == peers.end()) {
            return;
        }
        ENetPacket* packet = enet_packet_create(bundle.data(), bundle.size(),
                                                reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        if (packet && enet_peer_send(found->second, reliable ? ReliableChannel : StateChannel, packet) != 0) {
            enet_packet_destroy(packet);
        }
    }

    void Drop(RoomHall::PeerId id) override {
        const auto found = peers.find(id);
        if (found != peers.end()) {
            found->second->data = nullptr;
            enet_peer_disconnect_later(found->second, 0);
            peers.erase(found);
        }
    }

    void Handle(const ENetEvent& event) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            const RoomHall::PeerId id = nextPeer++;
            event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
            peers[id] = event.peer;
            hall->Connected(id, Now());
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            if (const auto id = PeerOf(event.peer)) {
                hall->Received(id, {event.packet->data, event.packet->dataLength}, Now());
            }
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            if (const auto id = PeerOf(event.peer)) {
                peers.erase(id);
                hall->Disconnected(id, Now());
            }
            event.peer->data = nullptr;
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }

    static RoomHall::PeerId PeerOf(const ENetPeer* peer) {
        return static_cast<RoomHall::PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
    }
};

RoomServer::RoomServer(Settings settings) : _socket(std::make_unique<Socket>(std::move(settings))) {}

RoomServer::~RoomServer() {
    Stop();
}

int RoomServer::Port() const {
    return _socket->host->address.port;
}

void RoomServer::Run() {
    Socket& socket = *_socket;
    double nextFlush = socket.Now();
    while (!_stopping.load(std::memory_order_relaxed)) {
        const double wait = std::max(0.0, nextFlush - socket.Now());
        ENetEvent event{};
        // Rounded up: a wait of less than a millisecond would otherwise spin.
        int result = enet_host_service(socket.host, &event, static_cast<enet_uint32>(std::ceil(wait * 1000.0)));
        while (result > 0) {
            socket.Handle(event);
            result = enet_host_check_events(socket.host, &event);
        }
        const double now = socket.Now();
        if (now >= nextFlush) {
            socket.hall->Flush(now);
            enet_host_flush(socket.host);
            nextFlush = now + socket.settings.flushInterval;
            _peers = socket.hall->PeerCount();
            _rooms = socket.hall->RoomCount();
        }
    }
}

void RoomServer::Start() {
    if (!_thread.joinable()) {
        _thread = std::thread([this] { Run(); });
    }
}

void RoomServer::Stop() {
    _stopping = true;
    if (_thread.joinable()) {
        _thread.join();
    }
}

RoomServer::Stats RoomServer::GetStats() const {
    return {.peers = _peers.load(), .rooms = _rooms.load()};
}

} // namespace tolvane
