#include "services/rooms/RoomServer.h"

#include "services/rooms/EnetLibrary.h"

#include <algorithm>
#include <arpa/inet.h>
#include <enet/enet.h>
#include <fmt/format.h>
#include <utility>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace tolvane {
namespace {

// The largest bundle that the server sends (a full room list beside a full room's snapshot) stays well within this.
// The library applies it to what arrives as well, but the doorman below holds arrivals to far less.
constexpr std::size_t LargestPacket = 1 << 20;
// What the library may keep of one peer's packets while it waits for an earlier one. A player's reliable messages
// are a few hundred bytes and the loop takes each as soon as it is whole, so this is only ever reached on purpose.
constexpr std::size_t LargestWaiting = 16 << 10;
// Messages that a peer may send before its Hello is taken: the Hello, the pings of a region probe and a resend or two.
constexpr int StrangerSends = 16;
// Slots beyond maxPeers, so that a refusal always has one to be said on. Each is given back the moment it is said.
constexpr int RefusalSlots = 64;
// Connections of one address that the library lets through beyond the limit, to be refused; the rest it ignores.
constexpr int AddressSpare = 4;
// s between two passes of the library between flushes, at the least.
constexpr double ServiceGap = 0.001;

/// What one datagram announces: how many messages it starts and the size of the largest, whole or in fragments.
struct Announced {
    int sends = 0;
    std::size_t largest = 0;
};

template <typename T>
T ReadWord(const std::uint8_t* at) {
    T value{};
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::uint16_t Read16(const std::uint8_t* at) {
    return ntohs(ReadWord<std::uint16_t>(at));
}

std::uint32_t Read32(const std::uint8_t* at) {
    return ntohl(ReadWord<std::uint32_t>(at));
}

/// Walks the commands of a datagram as the library will, stopping where the library would stop reading.
Announced Inspect(const std::uint8_t* data, std::size_t length, std::size_t headerSize) {
    Announced announced;
    std::size_t at = headerSize;
    while (at + sizeof(ENetProtocolCommandHeader) <= length) {
        const std::uint8_t number = data[at] & ENET_PROTOCOL_COMMAND_MASK;
        if (number >= ENET_PROTOCOL_COMMAND_COUNT) {
            break;
        }
        const std::size_t size = enet_protocol_command_size(data[at]);
        if (size == 0 || at + size > length) {
            break;
        }
        const std::uint8_t* command = data + at;
        at += size;
        std::size_t carried = 0;
        std::size_t packet = 0;
        switch (number) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            carried = packet = Read16(command + offsetof(ENetProtocolSendReliable, dataLength));
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            carried = packet = Read16(command + offsetof(ENetProtocolSendUnreliable, dataLength));
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            carried = packet = Read16(command + offsetof(ENetProtocolSendUnsequenced, dataLength));
            break;
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            carried = Read16(command + offsetof(ENetProtocolSendFragment, dataLength));
            // The whole packet is what the library sets aside on the first fragment it sees.
            packet = Read32(command + offsetof(ENetProtocolSendFragment, totalLength));
            break;
        default:
            continue;
        }
        ++announced.sends;
        announced.largest = std::max(announced.largest, packet);
        if (carried > length - at) {
            break;
        }
        at += carried;
    }
    return announced;
}

} // namespace

struct RoomServer::Socket final : RoomHall::Outbox {
    /// One connection that the hall knows.
    struct Link {
        ENetPeer* peer = nullptr;
        enet_uint32 address = 0;
        int strangerSends = 0; // counted until the hall takes its Hello
    };

    /// A peer to be dropped once the library is out of the loop that found it out.
    struct Expulsion {
        ENetPeer* peer = nullptr;
        enet_uint32 connectId = 0;
        RoomEndReason reason = RoomEndReason::ProtocolViolation;
    };

    // The socket whose loop is in the library now: its look at each datagram has no other way to the socket.
    inline static thread_local Socket* servicing = nullptr;

    Settings settings;
    EnetLibrary library;
    ENetHost* host = nullptr;
    std::unordered_map<RoomHall::PeerId, Link> links;
    std::unordered_map<enet_uint32, int> perAddress;
    std::vector<Expulsion> expulsions;
    RoomHall::PeerId nextPeer = 1;
    std::unique_ptr<RoomHall> hall;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    int refused = 0;
    int expelled = 0;

    explicit Socket(Settings given) : settings(std::move(given)) {
        settings.maxPeers = std::clamp(settings.maxPeers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID - RefusalSlots);
        settings.connectionsPerAddress = std::clamp(settings.connectionsPerAddress, 1, settings.maxPeers);
        ENetAddress address{};
        if (enet_address_set_host_ip(&address, settings.region.host.c_str()) != 0 &&
            enet_address_set_host(&address, settings.region.host.c_str()) != 0) {
            throw std::runtime_error(fmt::format("the room server can't resolve {}", settings.region.host));
        }
        address.port = static_cast<enet_uint16>(settings.region.port);
        host =
            enet_host_create(&address, static_cast<std::size_t>(settings.maxPeers + RefusalSlots), RoomChannels, 0, 0);
        if (!host) {
            throw std::runtime_error(
                fmt::format("the room server can't listen on {}:{}", settings.region.host, settings.region.port));
        }
        host->maximumPacketSize = LargestPacket;
        host->maximumWaitingData = LargestWaiting;
        host->duplicatePeers = static_cast<std::size_t>(settings.connectionsPerAddress + AddressSpare);
        host->intercept = [](ENetHost*, ENetEvent*) { return servicing ? servicing->Screen() : 0; };
        hall = std::make_unique<RoomHall>(RoomHall::Settings{.region = settings.region.code, .pieces = settings.pieces},
                                          *this);
    }

    ~Socket() override {
        hall.reset();
        for (const auto& [id, link] : links) {
            enet_peer_reset(link.peer);
        }
        enet_host_destroy(host);
    }

    double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); }

    /// One pass of the library: what arrives within the wait, and the events it makes.
    void Service(enet_uint32 waitMs) {
        ENetEvent event{};
        servicing = this;
        int result = enet_host_service(host, &event, waitMs);
        servicing = nullptr;
        while (result > 0) {
            Handle(event);
            result = enet_host_check_events(host, &event);
        }
        Expel();
    }

    void Send(RoomHall::PeerId id, bool reliable, std::vector<std::uint8_t> bundle) override {
        const auto found = links.find(id);
        if (found == links.end()) {
            return;
        }
        ENetPacket* packet = enet_packet_create(bundle.data(), bundle.size(),
                                                reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        if (packet && enet_peer_send(found->second.peer, reliable ? ReliableChannel : StateChannel, packet) != 0) {
            enet_packet_destroy(packet);
        }
    }

    void Drop(RoomHall::PeerId id) override {
        const auto found = links.find(id);
        if (found != links.end()) {
            ENetPeer* peer = found->second.peer;
            Forget(found);
            peer->data = nullptr;
            enet_peer_disconnect_later(peer, 0);
        }
    }

    void Handle(const ENetEvent& event) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            const enet_uint32 address = event.peer->address.host;
            if (static_cast<int>(links.size()) >= settings.maxPeers ||
                perAddress[address] >= settings.connectionsPerAddress) {
                if (perAddress[address] == 0) {
                    perAddress.erase(address);
                }
                event.peer->data = nullptr;
                // Said once, without a resend, so that the slot is free again at once; a refusal that gets lost
                // leaves the newcomer to its own time-out, as before.
                enet_peer_disconnect_now(event.peer, DisconnectData(RoomEndReason::ServiceBusy));
                ++refused;
                break;
            }
            const RoomHall::PeerId id = nextPeer++;
            event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
            links[id] = {.peer = event.peer, .address = address};
            ++perAddress[address];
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
            if (const auto id = PeerOf(event.peer); id && links.contains(id)) {
                Forget(links.find(id));
                hall->Disconnected(id, Now());
            }
            event.peer->data = nullptr;
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }

    /// The library's look at each datagram before it acts on it: 1 swallows the datagram.
    int Screen() {
        const std::uint8_t* data = host->receivedData;
        const std::size_t length = host->receivedDataLength;
        if (length < sizeof(enet_uint16)) {
            return 0;
        }
        const std::uint16_t word = Read16(data);
        const std::uint16_t flags = word & ENET_PROTOCOL_HEADER_FLAG_MASK;
        const std::uint16_t peerIndex = word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
        // Connection attempts carry no peer yet; the library's limit per address governs those.
        if (peerIndex >= host->peerCount) {
            return 0;
        }
        ENetPeer& peer = host->peers[peerIndex];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.address.host != host->receivedAddress.host ||
            peer.address.port != host->receivedAddress.port) {
            return 0; // the library ignores it as well
        }
        if (IsExpelled(peer)) {
            return 1;
        }
        if ((flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) {
            return 0; // no compressor is set, so the library discards it unread
        }
        const std::size_t headerSize =
            (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
        const Announced announced = Inspect(data, length, headerSize);
        if (announced.largest > static_cast<std::size_t>(RoomLimits::MaxClientPacket)) {
            // The hall would drop it for this once it was whole; dropping it now keeps nothing of it.
            Condemn(peer, RoomEndReason::ProtocolViolation);
            return 1;
        }
        const RoomHall::PeerId id = PeerOf(&peer);
        const auto found = links.find(id);
        if (found == links.end() || !hall->IsAuthenticated(id)) {
            const int sends = found == links.end() ? announced.sends : (found->second.strangerSends += announced.sends);
            if (sends > StrangerSends) {
                Condemn(peer, RoomEndReason::ProtocolViolation);
                return 1;
            }
        }
        return 0;
    }

    bool IsExpelled(const ENetPeer& peer) const {
        return std::ranges::any_of(expulsions, [&](const Expulsion& e) { return e.peer == &peer; });
    }

    void Condemn(ENetPeer& peer, RoomEndReason reason) {
        expulsions.push_back({.peer = &peer, .connectId = peer.connectID, .reason = reason});
    }

    void Expel() {
        for (const Expulsion& expulsion : std::exchange(expulsions, {})) {
            ENetPeer* peer = expulsion.peer;
            if (peer->state == ENET_PEER_STATE_DISCONNECTED || peer->connectID != expulsion.connectId) {
                continue;
            }
            if (const auto id = PeerOf(peer); id && links.contains(id)) {
                Forget(links.find(id));
                hall->Disconnected(id, Now());
            }
            peer->data = nullptr;
            // At once: the library lets go of everything that it keeps for the peer.
            enet_peer_disconnect_now(peer, DisconnectData(expulsion.reason));
            ++expelled;
        }
    }

    void Forget(std::unordered_map<RoomHall::PeerId, Link>::iterator link) {
        const auto address = perAddress.find(link->second.address);
        if (address != perAddress.end() && --address->second <= 0) {
            perAddress.erase(address);
        }
        links.erase(link);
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
        const double wait = nextFlush - socket.Now();
        if (wait > 0.0) {
            // Rounded up: a wait of less than a millisecond would otherwise spin.
            socket.Service(static_cast<enet_uint32>(std::ceil(wait * 1000.0)));
            // Each pass of the library walks every peer, so passes as frequent as the datagrams that trickle in
            // would cost more than the datagrams themselves. What arrives meanwhile waits in the socket and is
            // taken in one go; it goes out at the next flush all the same.
            const double rested = std::min(nextFlush, socket.Now() + ServiceGap) - socket.Now();
            if (rested > 0.0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(rested));
            }
            continue;
        }
        socket.Service(0); // what arrived since the last pass goes out with this flush
        const double now = socket.Now();
        socket.hall->Flush(now);
        enet_host_flush(socket.host);
        nextFlush = now + socket.settings.flushInterval;
        _peers = socket.hall->PeerCount();
        _rooms = socket.hall->RoomCount();
        _refused = socket.refused;
        _expelled = socket.expelled;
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
    return {.peers = _peers.load(), .rooms = _rooms.load(), .refused = _refused.load(), .expelled = _expelled.load()};
}

} // namespace tolvane
