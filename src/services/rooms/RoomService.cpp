/*
 * Gives the game its room configuration, clients, signatures and region pings, loading the
 * configuration on first use and keeping it under the lock. Without a config file, pinging the
 * regions or making a client first probes loopback and, if nobody answers, starts a room server in
 * this process; that check runs once per service, whatever its outcome. MeasurePing uses none of
 * the service's state: it opens an ENet host of its own for one connection and closes it again.
 */
#include "services/rooms/RoomService.h"

#include "engine/async/Workers.h"
#include "engine/core/Log.h"
#include "services/rooms/EnetLibrary.h"
#include "services/rooms/RoomServer.h"

#include <algorithm>
#include <enet/enet.h>
#include <utility>

#include <chrono>
#include <cmath>

namespace tolvane {
namespace {

constexpr int LoopbackProbeMs = 300;
constexpr int RegionPingMs = 2000;

} // namespace

RoomService::RoomService(std::filesystem::path configFile, std::filesystem::path loopbackFile)
    : _configFile(std::move(configFile)), _loopbackFile(std::move(loopbackFile)) {}

// Defined here because the header only declares RoomServer, and destroying the unique_ptr needs
// the whole type.
RoomService::~RoomService() = default;

const RoomsConfig& RoomService::Config() {
    const std::lock_guard lock(_lock);
    // Once filled, the value is not replaced, so the returned reference stays good after the lock
    // is released. A load that throws leaves it empty, and the next call tries again.
    if (!_config) {
        _config = IsLoopback() ? RoomsConfig::LoopbackForUser(_loopbackFile) : RoomsConfig::Load(_configFile);
    }
    return *_config;
}

Task<std::vector<RoomRegionPing>> RoomService::QueryRegionsAsync() {
    const RoomsConfig& config = Config();
    // The regions are copied into the task, but `this` is not kept alive by it, so the service
    // must outlive the task. Regions are pinged in turn: three silent ones take about 6 s.
    return RunOnWorker([this, regions = config.regions] {
        EnsureLoopbackServer();
        std::vector<RoomRegionPing> pings;
        for (const RoomRegion& region : regions) {
            pings.push_back({region.code, MeasurePing(region, RegionPingMs)});
        }
        return pings;
    });
}

std::unique_ptr<RoomClient> RoomService::CreateClient() {
    const RoomsConfig& config = Config();
    EnsureLoopbackServer();
    return std::make_unique<RoomClient>(config);
}

RoomAuthValues RoomService::CreateAuth(const std::string& userId) {
    return RoomAuth::CreateNow(Config().pieces, userId);
}

void RoomService::EnsureLoopbackServer() {
    if (!IsLoopback()) {
        return;
    }
    // Config() takes the same non-recursive lock, so it has to return before the lock is taken
    // here.
    const RoomsConfig& config = Config();
    const std::lock_guard lock(_lock);
    // The lock is held through the probe and the start, so a second caller waits until the server
    // has been tried. A failed start is not tried again.
    if (std::exchange(_loopbackChecked, true)) {
        return;
    }
    const RoomRegion& region = config.regions.front();
    if (MeasurePing(region, LoopbackProbeMs) > 0) {
        Log::Info("[RoomService] A room server already answers on loopback port {}.", region.port);
        return;
    }
    try {
        _server = std::make_unique<RoomServer>(RoomServer::Settings{.region = region, .pieces = config.pieces});
        _server->Start();
        Log::Info("[RoomService] Serving rooms in this process on loopback port {}.", region.port);
    } catch (const std::exception& error) {
        Log::Error("[RoomService] No room server could be started: {}", error.what());
    }
}

int RoomService::MeasurePing(const RoomRegion& region, int timeoutMs) {
    const EnetLibrary library;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, region.host.c_str()) != 0 &&
        enet_address_set_host(&address, region.host.c_str()) != 0) {
        return 0;
    }
    address.port = static_cast<enet_uint16>(region.port);
    ENetHost* host = enet_host_create(nullptr, 1, RoomChannels, 0, 0);
    if (!host) {
        return 0;
    }
    ENetPeer* peer = ConnectToRooms(*host, address, RoomChannels);
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    std::optional<std::chrono::steady_clock::time_point> sent;
    int ping = 0;
    while (peer && ping == 0 && std::chrono::steady_clock::now() < deadline) {
        ENetEvent event{};
        if (enet_host_service(host, &event, 5) <= 0) {
            continue;
        }
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            const std::vector<std::uint8_t> bytes = RoomWire::Encode(ClientMessage::Ping{1});
            enet_peer_send(peer, ReliableChannel,
                           enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
            // Sent now rather than at the next service call, so that the clock starts as the ping
            // leaves. The connection handshake is not counted.
            enet_host_flush(host);
            sent = std::chrono::steady_clock::now();
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            const auto messages = RoomWire::DecodeServer({event.packet->data, event.packet->dataLength});
            enet_packet_destroy(event.packet);
            if (sent && messages && !messages->empty() &&
                std::holds_alternative<ServerMessage::Pong>(messages->front())) {
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *sent).count();
                // Rounded up and at least 1, since 0 means no answer: 0.3 ms gives 1 and 23.2 ms
                // gives 24.
                ping = std::max(1, static_cast<int>(std::ceil(ms)));
            }
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            break;
        }
    }
    if (peer) {
        enet_peer_disconnect_now(peer, 0);
    }
    enet_host_destroy(host);
    return ping;
}

} // namespace tolvane
