#include "services/rooms/RoomServer.h"

#include "services/rooms/EnetLibrary.h"

#include <algorithm>
#include <arpa/inet.h>
#include <enet/enet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <utility>

#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <vector>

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
// s that a connection has to say a valid Hello. The game says it as soon as the connection is made, so it arrives with
// the connection's last handshake; this also covers a Hello lost twice on a line of 300 ms round trip, which the
// library sends again after some 0.7 and 2 s.
constexpr double HelloSeconds = 3.0;
// Strangers dropped at one pass at most: a crowd that came at once leaves over a few passes, not in one long one.
constexpr int StrangersDroppedAtOnce = 16;
// Slots beyond maxPeers, so that a refusal always has one to be said on. Each is given back the moment it is said.
constexpr int RefusalSlots = 64;
// Connections of one address that the library lets through beyond the limit, to be refused; the rest it ignores.
constexpr int AddressSpare = 4;
// Free slots beyond the highest in use that the library is shown, for the newcomers of one pass: it reads at most 256
// datagrams a pass, so a pass can't bring more.
constexpr std::size_t NewcomerSlots = 256;
// s between two passes of the library between flushes, at the least.
constexpr double ServiceGap = 0.0005;
constexpr int MostSockets = 4;
constexpr unsigned long TimerSlackNs = 10'000;
constexpr double StopCheckSeconds = 0.05; // the longest that a socket waits before it looks whether it should stop
// What the library may keep for one peer: of what the server sends, until the peer acknowledges it or the library has
// sent it, and of what the peer sends, until it can be delivered. A full room's snapshot and a full room list, several
// times over. A peer that falls this far behind, because its line is too slow or because it leaves its messages
// unacknowledged on purpose, is dropped rather than kept for at its own pace.
constexpr std::size_t PeerBacklog = 256 << 10;
// Commands of one peer that the library may hold at once, however few bytes they carry: each costs the library a few
// hundred bytes of its own. They wait behind a reliable message that has not arrived yet, or are whole and wait for
// the server's next pass. A game sends a few reliable messages a second and a state or two each tick, so it holds a
// handful even behind a lost datagram; a peer that makes the library hold more is dropped.
constexpr std::size_t HeldCommands = 256;
// What the library allocates for each command it holds: the command, its packet and their heap headers.
constexpr std::size_t HeldCommandBytes = sizeof(ENetIncomingCommand) + sizeof(ENetPacket) + 2 * 16;
// What the library allocates beside the bytes of each packet that it is handed to send: the packet's head, and the
// command that carries it, or one for each of its fragments, each with its heap header. A pong of a dozen bytes costs
// it some two hundred, so what it keeps for a peer is judged by these and not by the bytes alone.
constexpr std::size_t SentPacketBytes = sizeof(ENetPacket) + 2 * 16;
constexpr std::size_t SentCommandBytes = sizeof(ENetOutgoingCommand) + 16;
// Commands that the library may keep for one peer, to send or until they are acknowledged, however few bytes they
// carry: its resends walk every one of them that is waiting, and a peer that acknowledges now and then, which is all
// that keeps the library from giving up on it, would have it keep whatever it was sent. A game is sent at most a
// bundle a flush and in all a few dozen a second, so a line of 300 ms holds a few dozen of them, and a room list in
// fragments some seventy.
constexpr std::size_t KeptCommands = 512;
// Commands that the library may let go of in one pass, for the connections that the server ends: some 2 ms of a core.
constexpr std::size_t ExpelledCommandsAtOnce = 8192;
// The same for the whole server, within its memory budget; beyond it, a peer's share is what a snapshot takes.
constexpr std::size_t ServerBacklog = 48 << 20;
constexpr std::size_t BacklogShare = 64 << 10;
// What a socket takes down of one pass's bundles before it hands them to the library, at the most: twice what a pass
// for 512 moving players says on a loaded machine (170 kB as a rule, 450 kB seen). A pass that says more, as one over
// a crowd can, hands them over as it goes.
constexpr std::size_t MostSaidBytes = 1 << 20;
// The mark, in the low bit of a packet's note of its slot, of a room list.
constexpr std::uintptr_t ListMark = 1;

// Commands that a peer may have the library answer in a second, each with an acknowledgement of its own: its reliable
// messages, which the hall holds to its own pace, and the library's pings, resends and set-up, twice over. Beyond
// them a datagram is left unread, so that a datagram of a few hundred bytes can't make the server send ten.
constexpr float AnsweredPerSecond = 2.0f * RoomLimits::MessagesPerSecond;
constexpr float AnsweredBurst = 2.0f * RoomLimits::MessageBurst;
// The library cuts a packet into fragments only when it is larger than one datagram of its peer's, and a datagram is
// never smaller than the library's least: so a fragment stands for a message of at least this many bytes, whatever
// the total that it claims. Its count, which the library takes for a bitmap of that many bits, may claim a million.
constexpr std::size_t LeastFragmented =
    ENET_PROTOCOL_MINIMUM_MTU - sizeof(ENetProtocolHeader) - sizeof(ENetProtocolSendFragment) - sizeof(enet_uint32) + 1;
static_assert(RoomLimits::MaxClientPacket < LeastFragmented, "a player's largest message travels whole");

/// What one datagram announces: how many messages it starts, the size of the largest, whole or in fragments, the
/// bytes that it carries of messages that need not arrive (states), and how many of its commands the library will
/// acknowledge.
struct Announced {
    int sends = 0;
    int answered = 0;
    std::size_t largest = 0;
    std::size_t unreliableBytes = 0;
    bool reliable = false; // whether any of them is sent reliably, and would be sent again were it left unread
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
        // Pings, set-up and reliable sends alike; the acknowledgements of the peer's own library ask for none.
        announced.answered += (data[at - size] & ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE) != 0 ? 1 : 0;
        std::size_t carried = 0;
        std::size_t packet = 0;
        bool reliable = false;
        switch (number) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            carried = packet = Read16(command + offsetof(ENetProtocolSendReliable, dataLength));
            reliable = true;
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
            packet = std::max<std::size_t>(Read32(command + offsetof(ENetProtocolSendFragment, totalLength)),
                                           LeastFragmented);
            reliable = number == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT;
            break;
        default:
            continue;
        }
        ++announced.sends;
        announced.largest = std::max(announced.largest, packet);
        if (reliable) {
            announced.reliable = true;
        } else {
            announced.unreliableBytes += carried;
        }
        if (carried > length - at) {
            break;
        }
        at += carried;
    }
    return announced;
}

/// The CPU time of the calling thread, in s: what a pass costs, without the waits for a core that other work causes.
double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Ends a connection at once and tells the peer why, in a datagram of its own, as the library's own disconnect-at-once
/// does: but that flushes the whole host on the way, a walk of every slot and an early send of what every other peer
/// has waiting, for each connection that it ends. Said once, without a resend.
void EndNow(ENetHost& host, ENetPeer& peer, std::uint32_t data) {
    if (peer.state != ENET_PEER_STATE_DISCONNECTED && peer.state != ENET_PEER_STATE_ZOMBIE) {
        ENetProtocolDisconnect command{};
        command.header.command = static_cast<enet_uint8>(static_cast<int>(ENET_PROTOCOL_COMMAND_DISCONNECT) |
                                                         static_cast<int>(ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED));
        command.header.channelID = 0xFF;
        command.header.reliableSequenceNumber =
            htons(static_cast<enet_uint16>(peer.outgoingReliableSequenceNumber + 1));
        command.data = htonl(data);
        // The peer's own number for the connection, and the session, as the library heads every datagram.
        auto word = static_cast<enet_uint16>(peer.outgoingPeerID);
        if (peer.outgoingPeerID < ENET_PROTOCOL_MAXIMUM_PEER_ID) {
            word = static_cast<enet_uint16>(word | (peer.outgoingSessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT));
        }
        std::array<std::uint8_t, sizeof(enet_uint16) + sizeof command> datagram{};
        const enet_uint16 header = htons(word);
        std::memcpy(datagram.data(), &header, sizeof header);
        std::memcpy(datagram.data() + sizeof header, &command, sizeof command);
        ENetBuffer buffer{.data = datagram.data(), .dataLength = datagram.size()};
        enet_socket_send(host.socket, &peer.address, &buffer, 1);
    }
    enet_peer_reset(&peer);
}

/// Takes the port for a group of sockets: bound once alone, so that a port that something else holds is refused as it
/// would be for one socket, and a port of 0 becomes one that nobody holds. Returns the port.
enet_uint16 ReservePort(const ENetAddress& address) {
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(address.port);
    at.sin_addr.s_addr = address.host;
    socklen_t length = sizeof at;
    const bool bound = probe >= 0 && ::bind(probe, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 &&
                       ::getsockname(probe, reinterpret_cast<sockaddr*>(&at), &length) == 0;
    if (probe >= 0) {
        ::close(probe);
    }
    return bound ? ntohs(at.sin_port) : 0;
}

} // namespace

/// What the sockets share, under `lock`: the hall, who is connected where, and the limits of the whole server.
struct RoomServer::Hub final : RoomHall::Outbox {
    Settings settings;
    EnetLibrary library;
    std::mutex lock;
    std::unique_ptr<RoomHall> hall;
    std::vector<std::unique_ptr<Gate>> gates;
    std::unordered_map<RoomHall::PeerId, Gate*> owners;
    std::unordered_map<enet_uint32, int> perAddress;
    // Connections that have not said a valid Hello yet, and when they came: by id, and so by age, the oldest first.
    std::map<RoomHall::PeerId, double> strangers;
    int evicting = 0; // strangers made to leave whose sockets have yet to end them
    RoomHall::PeerId nextPeer = 1;
    int refused = 0;
    int expelled = 0;
    std::atomic<int> shed = 0; // datagrams swallowed for coming beyond their sender's pace, all sockets together
    HandshakeCookies cookies;
    std::atomic<int> cookiesGiven = 0; // connections asked for without a valid cookie, answered with one
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::atomic<int> peerCount = 0;
    std::atomic<int> roomCount = 0;
    std::atomic<int> refusedCount = 0;
    std::atomic<int> expelledCount = 0;
    std::atomic<double> longestPass = 0.0; // s of a core, of any socket

    explicit Hub(Settings given);
    ~Hub() override;

    double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); }
    void Send(RoomHall::PeerId id, bool reliable, std::span<const std::uint8_t> bundle) override;
    void SendList(RoomHall::PeerId id, std::span<const std::uint8_t> bundle) override;
    void Drop(RoomHall::PeerId id) override;
    void Publish() {
        peerCount = hall->PeerCount();
        roomCount = hall->RoomCount();
        refusedCount = refused;
        expelledCount = expelled;
    }
};

/// One socket on the port and the connections that the kernel hands it. Only its own thread touches its host and its
/// links; what it shares it takes under the hub's lock.
struct RoomServer::Gate {
    /// One connection that the hall knows.
    struct Link {
        ENetPeer* peer = nullptr;
        enet_uint32 address = 0;
        bool authenticated = false; // as the hall last said, for the look at datagrams outside the lock
    };

    /// A peer to be dropped once the library is out of the loop that found it out.
    struct Expulsion {
        ENetPeer* peer = nullptr;
        enet_uint32 connectId = 0;
        RoomEndReason reason = RoomEndReason::ProtocolViolation;
    };

    /// What the library keeps for one of its peers: of what the peer sent, as the screen and the count after each
    /// pass see it, and of what the server handed it to send. By the peer's place in the host, and so also for a
    /// connection that the hall does not know yet. Every packet handed to the library points at its peer's slot, so
    /// that the library's freeing of it (sent, acknowledged, or its peer gone) is counted without a look-up.
    struct Slot {
        /// Of one connection; a new connection in the same place starts from nothing.
        struct Held {
            enet_uint32 connectId = 0;
            RoomHall::PeerId id = 0;   // the hall's, once the connection is taken
            std::size_t commands = 0;  // that the library held after the last pass
            std::size_t arriving = 0;  // commands announced since
            std::size_t heldBytes = 0; // what the held commands cost
            std::size_t sentBytes = 0; // of packets handed to the library that it has not let go of yet, and their cost
            std::size_t sentCommands = 0;  // that carry those packets
            std::size_t fragmentBytes = 0; // the most that one command of them carries, as the peer's datagrams allow
            int strangerSends = 0;         // counted until the hall takes its Hello
            bool touched = false;          // listed to be counted after this pass
            // What it may still send now at the pace that the hall allows: messages, and bytes of states.
            float messages = RoomLimits::MessageBurst;
            float stateBytes = RoomLimits::RelayedStateBytesBurst;
            float answered = AnsweredBurst; // commands that the library may still acknowledge
            double pacedAt = -1.0;          // when they were last filled up; never yet
            bool shed = false;              // something of it was left unread in this pass
            bool condemned = false;         // to be ended, and its datagrams swallowed until then
            double handshakeSince = -1.0;   // when it was first seen waiting for its handshake's last word
        };

        Gate* gate = nullptr;
        Held now;

        std::size_t Kept() const { return now.heldBytes + now.sentBytes; }
    };

    /// A bundle that another socket's thread flushed for one of these peers, to be sent on this one's.
    struct Parcel {
        RoomHall::PeerId id = 0;
        bool reliable = false;
        bool list = false;
        std::vector<std::uint8_t> bundle;
    };

    /// What the hall said to one of these peers under the hub's lock, for the library once the lock is let go.
    struct Said {
        enum class What : std::uint8_t { State, Reliable, List, Leave };
        ENetPeer* peer = nullptr;
        What what = What::State;
        std::size_t offset = 0; // of its bytes in `saidBytes`
        std::size_t size = 0;
    };

    // The gate whose loop is in the library now: its look at each datagram has no other way to the gate.
    inline static thread_local Gate* servicing = nullptr;
    // The gate whose thread holds the hub's lock: the hall's sends for its peers go out on it at once.
    inline static thread_local Gate* holding = nullptr;

    Hub& hub;
    int index = 0;
    ENetHost* host = nullptr;
    std::unordered_map<RoomHall::PeerId, Link> links;
    std::vector<Expulsion> expulsions;
    std::vector<ENetEvent> events;
    std::vector<Parcel> parcels;                                           // under the hub's lock
    std::vector<RoomHall::PeerId> dropsHere;                               // under the hub's lock
    std::vector<std::pair<RoomHall::PeerId, RoomEndReason>> evictionsHere; // under the hub's lock
    std::vector<Slot> slots;                                               // by the peer's index in the host
    std::vector<std::size_t> touched;                                      // slots that datagrams came for in this pass
    std::vector<std::size_t> shedding; // slots whose datagrams were left unread in it
    // What the library keeps for this socket's peers, the sum of their slots; the other sockets read it as published
    // at the end of this socket's last pass, and this socket theirs as they were at the start of its own.
    std::size_t kept = 0;
    alignas(64) std::atomic<std::size_t> keptPublished = 0;
    std::size_t keptElsewhere = 0;
    std::vector<std::span<const std::uint8_t>> pieces;
    std::vector<RoomHall::PeerId> listsDelivered; // since the last pass, for the hall
    // The library's part of a flush, a packet and a command for every bundle, is most of its work: it is done after
    // the lock is let go, so that the other sockets' passes never wait for it. Kept from pass to pass.
    std::vector<Said> said;
    std::vector<std::uint8_t> saidBytes;
    // The library walks every slot of its host at each pass and flush, in use or not: thousands, most of its work
    // when the players are few. It gives a newcomer the lowest free slot, so those in use stay low, and it is shown
    // only the slots up to the highest in use and enough free ones beyond for the newcomers of one pass.
    std::size_t allSlots = 0;
    std::size_t slotsInUse = 0;       // one past the highest slot whose connection the library has not ended
    bool connectsCame = false;        // in this pass: connections asked for
    std::vector<std::size_t> waiting; // slots whose handshake waits for its last word, as last counted
    std::unordered_map<enet_uint32, int> waitingPerAddress;

    Gate(Hub& owner, int number, const ENetAddress& address, bool shared) : hub(owner), index(number) {
        const std::size_t slots = static_cast<std::size_t>(hub.settings.maxPeers + RefusalSlots);
        host = enet_host_create(shared ? nullptr : &address, slots, RoomChannels, 0, 0);
        if (host && shared) {
            // The library makes the socket; the port is taken here, beside the other sockets of the group.
            const int yes = 1;
            if (::setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes) != 0 ||
                enet_socket_bind(host->socket, &address) != 0 ||
                enet_socket_get_address(host->socket, &host->address) != 0) {
                enet_host_destroy(host);
                host = nullptr;
            }
        }
        if (!host) {
            throw std::runtime_error(fmt::format("the room server can't listen on {}:{}", hub.settings.region.host,
                                                 hub.settings.region.port));
        }
        host->maximumPacketSize = LargestPacket;
        host->maximumWaitingData = LargestWaiting;
        host->duplicatePeers = static_cast<std::size_t>(hub.settings.connectionsPerAddress + AddressSpare);
        allSlots = host->peerCount;
        ShowSlots();
        this->slots.resize(allSlots);
        for (Slot& slot : this->slots) {
            slot.gate = this;
        }
        host->intercept = [](ENetHost*, ENetEvent*) { return servicing ? servicing->Screen() : 0; };
    }

    ~Gate() {
        for (const auto& [id, link] : links) {
            enet_peer_reset(link.peer);
        }
        host->peerCount = allSlots;
        enet_host_destroy(host);
    }

    void Serve(const std::atomic<bool>& stopping) {
        // Sleeps end within microseconds of when they are asked to, not the default fifty: a flush that is late is
        // a relay that is late.
        ::prctl(PR_SET_TIMERSLACK, TimerSlackNs, 0, 0, 0);
        // The sockets flush in turn, not all at once, so that neither the lock nor the players see them bunch up.
        double nextFlush = hub.Now() + hub.settings.flushInterval * index / static_cast<double>(hub.settings.sockets);
        while (!stopping.load(std::memory_order_relaxed)) {
            const double now = hub.Now();
            if (now >= nextFlush) {
                // What arrived since the last pass goes out with this flush.
                const double began = ThreadSeconds();
                nextFlush = Pass(true) + hub.settings.flushInterval;
                ShowSlots();
                enet_host_flush(host);
                NoteLength(ThreadSeconds() - began);
                continue;
            }
            if (!WaitForDatagrams(std::min(nextFlush - now, StopCheckSeconds))) {
                continue;
            }
            const double began = ThreadSeconds();
            const double passed = Pass(false);
            NoteLength(ThreadSeconds() - began);
            // Each pass of the library walks every peer, so passes as frequent as the datagrams that trickle in
            // would cost more than the datagrams themselves. What arrives meanwhile waits in the socket and is
            // taken in one go; it goes out at the next flush all the same.
            const double rested = std::min(nextFlush, passed + ServiceGap) - hub.Now();
            if (rested > 0.0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(rested));
            }
        }
    }

    /// Whether the socket has something within the given seconds. The library's own wait counts whole milliseconds,
    /// which would make a flush up to one late.
    bool WaitForDatagrams(double seconds) const {
        pollfd socket{.fd = host->socket, .events = POLLIN, .revents = 0};
        const auto nanoseconds = static_cast<long>(std::max(seconds, 0.0) * 1e9);
        const timespec timeout{.tv_sec = nanoseconds / 1'000'000'000L, .tv_nsec = nanoseconds % 1'000'000'000L};
        return ::ppoll(&socket, 1, &timeout, nullptr) > 0;
    }

    /// One pass of the library, outside the lock: what has arrived, and the events it makes. Then, under the lock,
    /// what they mean to the hall, and the flush of this socket's peers when one is due. Returns the time.
    double Pass(bool flush) {
        ShowSlots();
        ENetEvent event{};
        servicing = this;
        // After any connection came or went, the library would tell every peer the host's bandwidth again, once a
        // second: a reliable command for each, thousands of datagrams in one pass. The host sets no bandwidth, so
        // the peers learnt all there is to know in their handshake.
        host->recalculateBandwidthLimits = 0;
        keptElsewhere = 0;
        for (const auto& other : hub.gates) {
            if (other.get() != this) {
                keptElsewhere += other->keptPublished.load(std::memory_order_relaxed);
            }
        }
        int result = enet_host_service(host, &event, 0);
        while (result > 0) {
            events.push_back(event);
            result = enet_host_check_events(host, &event);
        }
        servicing = nullptr;
        CountSlots();
        CountWhatIsHeld();
        if (std::exchange(connectsCame, false)) {
            MakeRoomForNewcomers(hub.Now());
        }
        std::unique_lock guard(hub.lock);
        holding = this;
        const double now = hub.Now();
        for (const ENetEvent& happened : events) {
            Handle(happened, now);
        }
        events.clear();
        for (const std::size_t index : std::exchange(shedding, {})) {
            ENetPeer& peer = host->peers[index];
            slots[index].now.shed = false;
            if (const auto id = PeerOf(&peer)) {
                hub.hall->OverPace(id, now);
            }
        }
        Expel(now);
        for (const RoomHall::PeerId id : std::exchange(listsDelivered, {})) {
            hub.hall->ListDelivered(id);
        }
        for (Parcel& parcel : std::exchange(parcels, {})) {
            Say(parcel.id, parcel.reliable, parcel.bundle, parcel.list);
        }
        for (const RoomHall::PeerId id : std::exchange(dropsHere, {})) {
            SayLeave(id);
        }
        for (const auto& [id, reason] : std::exchange(evictionsHere, {})) {
            DropStrangerNow(id, reason);
            --hub.evicting;
        }
        for (int dropped = 0; dropped < StrangersDroppedAtOnce && !hub.strangers.empty() &&
                              now - hub.strangers.begin()->second > HelloSeconds;
             ++dropped) {
            EvictOldestStranger(now, RoomEndReason::ConnectionTimeout);
        }
        if (flush) {
            hub.hall->Flush(now, index);
            hub.Publish();
        }
        holding = nullptr;
        guard.unlock();
        Deliver();
        keptPublished.store(kept, std::memory_order_relaxed);
        return now;
    }

    void NoteLength(double took) {
        for (double longest = hub.longestPass.load(std::memory_order_relaxed);
             took > longest && !hub.longestPass.compare_exchange_weak(longest, took, std::memory_order_relaxed);) {
        }
    }

    void ShowSlots() { host->peerCount = std::min(allSlots, slotsInUse + NewcomerSlots); }

    /// The library takes a slot for every connection that is asked for, and holds it while it waits for the
    /// handshake's last word, resending its own for up to half a minute; the server hears of a connection only once
    /// that word has come. So connections from many addresses that never say it would keep every slot, and the
    /// players out, while costing their senders a datagram each. After a pass that brought any, some of them make way
    /// until a pass's worth of slots is free again (a quarter of a small server's): those of the addresses that wait
    /// for the most, the oldest of each first. A player's one handshake then waits its turn behind every address that
    /// asks for more, however long its line takes to answer.
    void MakeRoomForNewcomers(double now) {
        std::size_t used = 0;
        waiting.clear();
        waitingPerAddress.clear();
        for (std::size_t i = 0; i < host->peerCount; ++i) {
            ENetPeer& peer = host->peers[i];
            if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
                continue;
            }
            ++used;
            if (peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
                Slot::Held& held = SlotOf(peer).now;
                if (held.handshakeSince < 0.0) {
                    held.handshakeSince = now;
                }
                ++waitingPerAddress[peer.address.host];
                waiting.push_back(i);
            }
        }
        // A pass's worth, or a quarter of a small server's places.
        const std::size_t keptFree = std::min(NewcomerSlots, allSlots / 4);
        const std::size_t free = allSlots - used;
        if (free >= keptFree) {
            return;
        }
        const std::size_t making = std::min(keptFree - free, waiting.size());
        const auto first = [&](std::size_t a, std::size_t b) {
            const int waitingA = waitingPerAddress[host->peers[a].address.host];
            const int waitingB = waitingPerAddress[host->peers[b].address.host];
            return waitingA != waitingB ? waitingA > waitingB
                                        : slots[a].now.handshakeSince < slots[b].now.handshakeSince;
        };
        std::ranges::nth_element(waiting, waiting.begin() + static_cast<std::ptrdiff_t>(making), first);
        for (std::size_t i = 0; i < making; ++i) {
            ENetPeer& peer = host->peers[waiting[i]];
            enet_peer_reset(&peer);
            Release(SlotOf(peer));
        }
        CountSlots();
    }

    /// After a pass of the library: the newcomers it let in, and the highest slots that it has ended.
    void CountSlots() {
        for (std::size_t i = slotsInUse; i < host->peerCount; ++i) {
            if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) {
                slotsInUse = i + 1;
            }
        }
        while (slotsInUse > 0 && host->peers[slotsInUse - 1].state == ENET_PEER_STATE_DISCONNECTED) {
            --slotsInUse;
        }
    }

    /// Takes down a bundle for one of this socket's peers, for `Deliver`. Under the hub's lock.
    void Say(RoomHall::PeerId id, bool reliable, std::span<const std::uint8_t> bundle, bool list = false) {
        const auto found = links.find(id);
        if (found == links.end()) {
            return;
        }
        if (saidBytes.size() + bundle.size() > MostSaidBytes) {
            Deliver();
        }
        using What = Said::What;
        said.push_back({.peer = found->second.peer,
                        .what = list ? What::List : (reliable ? What::Reliable : What::State),
                        .offset = saidBytes.size(),
                        .size = bundle.size()});
        saidBytes.insert(saidBytes.end(), bundle.begin(), bundle.end());
    }

    /// Hands the library what the hall said during the pass, in the order said, outside the hub's lock.
    void Deliver() {
        for (const Said& one : said) {
            ENetPeer& peer = *one.peer;
            const std::span<const std::uint8_t> bundle(saidBytes.data() + one.offset, one.size);
            switch (one.what) {
            case Said::What::Reliable:
            case Said::What::List:
                Hand(peer, ReliableChannel, bundle, ENET_PACKET_FLAG_RELIABLE, one.what == Said::What::List);
                break;
            case Said::What::State:
                // States go as datagrams that each can be read alone, cut between messages: a packet larger than one
                // datagram would travel as reliable fragments, which wait for each other. A state too large for any
                // datagram of this peer's (none of the game's is) is left out; the next one replaces it anyway.
                RoomWire::Cut(bundle, WholeDatagramBytes(peer), pieces);
                for (const std::span<const std::uint8_t> piece : pieces) {
                    Hand(peer, StateChannel, piece, ENET_PACKET_FLAG_UNSEQUENCED);
                }
                break;
            case Said::What::Leave:
                // After what was said to it before, which the library sends first.
                enet_peer_disconnect_later(&peer, 0);
                break;
            }
        }
        said.clear();
        saidBytes.clear();
    }

    /// Gives a packet to the library, counted against the peer's share of what the library may keep.
    void Hand(ENetPeer& peer, int channel, std::span<const std::uint8_t> bytes, enet_uint32 flags, bool list = false) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
        if (!packet) {
            return;
        }
        Slot& slot = SlotOf(peer);
        // A slot is aligned far beyond two bytes, so its address has room for the mark of a room list.
        packet->userData = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(&slot) | (list ? ListMark : 0));
        packet->freeCallback = Released;
        slot.now.fragmentBytes = WholeDatagramBytes(peer);
        const std::size_t commands = SentCommands(slot.now, bytes.size());
        slot.now.sentBytes += SentCost(bytes.size(), commands);
        slot.now.sentCommands += commands;
        kept += SentCost(bytes.size(), commands);
        if (enet_peer_send(&peer, static_cast<enet_uint8>(channel), packet) != 0) {
            enet_packet_destroy(packet);
            return;
        }
        Judge(peer, slot);
    }

    /// The commands that the library makes of a packet of that many bytes for the slot's peer: one, or a fragment each.
    static std::size_t SentCommands(const Slot::Held& held, std::size_t bytes) {
        return held.fragmentBytes == 0 || bytes <= held.fragmentBytes
                   ? 1
                   : (bytes + held.fragmentBytes - 1) / held.fragmentBytes;
    }

    /// What a packet of that many bytes, in that many commands, costs the library until it lets go of it.
    static std::size_t SentCost(std::size_t bytes, std::size_t commands) {
        return bytes + SentPacketBytes + commands * SentCommandBytes;
    }

    /// Drops a peer for whom the library keeps more than its share, the sent and the received together.
    void Judge(ENetPeer& peer, const Slot& slot) {
        const std::size_t share = slot.Kept();
        if ((share > PeerBacklog || slot.now.sentCommands > KeptCommands ||
             (keptElsewhere + kept > ServerBacklog && share > BacklogShare)) &&
            !IsExpelled(peer)) {
            Condemn(peer, RoomEndReason::ConnectionTimeout);
        }
    }

    Slot& SlotOf(const ENetPeer& peer) {
        Slot& slot = slots[static_cast<std::size_t>(&peer - host->peers)];
        if (slot.now.connectId != peer.connectID) {
            Release(slot);
            slot.now = {.connectId = peer.connectID};
        }
        return slot;
    }

    /// Forgets what a slot's connection held: the library has let go of it.
    void Release(Slot& slot) {
        kept -= slot.Kept();
        slot.now.heldBytes = 0;
        slot.now.sentBytes = 0;
        slot.now.sentCommands = 0;
        slot.now.condemned = false;
        slot.now.commands = 0;
        slot.now.arriving = 0;
    }

    /// After the library's pass, what it holds of each peer that sent something: the commands that wait behind a
    /// missing one, and those whole but not handed out yet. Counted to a little past the limit, no further.
    void CountWhatIsHeld() {
        for (const std::size_t index : std::exchange(touched, {})) {
            ENetPeer& peer = host->peers[index];
            Slot& slot = SlotOf(peer);
            slot.now.touched = false;
            if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
                Release(slot);
                continue;
            }
            std::size_t count = 0;
            const auto countList = [&](ENetList& list) {
                for (ENetListIterator at = enet_list_begin(&list); at != enet_list_end(&list) && count <= HeldCommands;
                     at = enet_list_next(at)) {
                    ++count;
                }
            };
            for (std::size_t channel = 0; channel < peer.channelCount; ++channel) {
                countList(peer.channels[channel].incomingReliableCommands);
                countList(peer.channels[channel].incomingUnreliableCommands);
            }
            countList(peer.dispatchedCommands);
            slot.now.commands = count;
            slot.now.arriving = 0;
            const std::size_t bytes = peer.totalWaitingData + count * HeldCommandBytes;
            kept += bytes;
            kept -= slot.now.heldBytes;
            slot.now.heldBytes = bytes;
            if (count > HeldCommands && !IsExpelled(peer)) {
                Condemn(peer, RoomEndReason::ProtocolViolation);
                continue;
            }
            Judge(peer, slot);
        }
    }

    /// The library lets go of a packet: on this gate's thread, within one of its calls.
    static void Released(ENetPacket* packet) {
        const auto mark = reinterpret_cast<std::uintptr_t>(packet->userData);
        Slot& slot = *reinterpret_cast<Slot*>(mark & ~ListMark);
        Gate& gate = *slot.gate;
        // Never more than was counted: a slot that a new connection took has counted none of the old one's.
        const std::size_t commands = std::min(slot.now.sentCommands, SentCommands(slot.now, packet->dataLength));
        const std::size_t freed = std::min(slot.now.sentBytes, SentCost(packet->dataLength, commands));
        slot.now.sentCommands -= commands;
        slot.now.sentBytes -= freed;
        gate.kept -= freed;
        if ((mark & ListMark) != 0) {
            gate.listsDelivered.push_back(slot.now.id);
        }
    }

    /// Under the hub's lock; the library is told by `Deliver`.
    void SayLeave(RoomHall::PeerId id) {
        const auto found = links.find(id);
        if (found != links.end()) {
            ENetPeer* peer = found->second.peer;
            Forget(found);
            peer->data = nullptr;
            said.push_back({.peer = peer, .what = Said::What::Leave});
        }
    }

    /// Ends a connection that has not said a valid Hello, which the hall has forgotten: at once, with the reason in the
    /// disconnect, as nothing was said to it that must arrive first.
    void DropStrangerNow(RoomHall::PeerId id, RoomEndReason reason) {
        const auto found = links.find(id);
        if (found == links.end()) {
            return;
        }
        ENetPeer* peer = found->second.peer;
        Forget(found);
        peer->data = nullptr;
        EndNow(*host, *peer, DisconnectData(reason));
        Release(SlotOf(*peer));
    }

    /// Makes the connection that has waited longest without a valid Hello leave, whichever socket serves it; false
    /// when there is none. Under the hub's lock.
    bool EvictOldestStranger(double now, RoomEndReason reason) {
        if (hub.strangers.empty()) {
            return false;
        }
        const RoomHall::PeerId id = hub.strangers.begin()->first;
        hub.strangers.erase(hub.strangers.begin());
        hub.hall->Disconnected(id, now);
        const auto owner = hub.owners.find(id);
        if (owner == hub.owners.end()) {
            return true;
        }
        if (owner->second == this) {
            DropStrangerNow(id, reason);
        } else {
            owner->second->evictionsHere.emplace_back(id, reason);
            ++hub.evicting;
        }
        return true;
    }

    void Handle(const ENetEvent& event, double now) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            const enet_uint32 address = event.peer->address.host;
            const bool addressFull = hub.perAddress[address] >= hub.settings.connectionsPerAddress;
            // A full server makes room for a newcomer at the cost of whoever has waited longest without saying who it
            // is: so a crowd of connections that never do can't keep the players out.
            const bool full = static_cast<int>(hub.owners.size()) - hub.evicting >= hub.settings.maxPeers &&
                              (addressFull || !EvictOldestStranger(now, RoomEndReason::ServiceBusy));
            if (full || addressFull) {
                if (hub.perAddress[address] == 0) {
                    hub.perAddress.erase(address);
                }
                event.peer->data = nullptr;
                // Said once, without a resend, so that the slot is free again at once; a refusal that gets lost
                // leaves the newcomer to its own time-out, as before.
                EndNow(*host, *event.peer, DisconnectData(RoomEndReason::ServiceBusy));
                Release(SlotOf(*event.peer));
                ++hub.refused;
                break;
            }
            const RoomHall::PeerId id = hub.nextPeer++;
            event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
            links[id] = {.peer = event.peer, .address = address};
            SlotOf(*event.peer).now.id = id;
            hub.owners[id] = this;
            hub.strangers.emplace(id, now);
            // The library pings each peer twice a second, and a crowd of strangers would answer as many: until its
            // Hello, a connection is pinged only when it has been silent as long as it may wait.
            enet_peer_ping_interval(event.peer, static_cast<enet_uint32>(HelloSeconds * 1000.0));
            ++hub.perAddress[address];
            hub.hall->Connected(id, now, index, address);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            if (const auto id = PeerOf(event.peer)) {
                hub.hall->Received(id, {event.packet->data, event.packet->dataLength}, now);
                if (const auto link = links.find(id); link != links.end() && !link->second.authenticated) {
                    link->second.authenticated = hub.hall->IsAuthenticated(id);
                    if (link->second.authenticated) {
                        hub.strangers.erase(id);
                        enet_peer_ping_interval(event.peer, ENET_PEER_PING_INTERVAL);
                        // The library would discard a share of the states, both ways, whenever the round trip
                        // wavers, as it does on any busy machine: a state that carries a jump is never sent again.
                        // The hall holds each player to its pace instead, so neither end holds them back.
                        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                                     ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
                    }
                }
            }
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            Release(SlotOf(*event.peer));
            if (const auto id = PeerOf(event.peer); id && links.contains(id)) {
                Forget(links.find(id));
                hub.hall->Disconnected(id, now);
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
        // Connection attempts carry no peer yet; the library's limit per address governs those that it takes.
        if (peerIndex >= host->peerCount) {
            if (peerIndex == ENET_PROTOCOL_MAXIMUM_PEER_ID && !Invited(data, length, flags)) {
                return 1;
            }
            connectsCame = true;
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
        Slot& slot = SlotOf(peer);
        if (!slot.now.touched) {
            slot.now.touched = true;
            touched.push_back(static_cast<std::size_t>(&peer - host->peers));
        }
        // Everything that it may hold of this datagram, as though nothing were delivered before the pass ends.
        slot.now.arriving += static_cast<std::size_t>(announced.sends);
        if (slot.now.commands + slot.now.arriving > HeldCommands) {
            Condemn(peer, RoomEndReason::ProtocolViolation);
            return 1;
        }
        const auto found = links.find(PeerOf(&peer));
        if (found == links.end() || !found->second.authenticated) {
            slot.now.strangerSends += announced.sends;
            if (slot.now.strangerSends > StrangerSends) {
                Condemn(peer, RoomEndReason::ProtocolViolation);
                return 1;
            }
        }
        if (!Paced(slot.now, announced, hub.Now())) {
            // Beyond its pace the hall would neither take the message nor send the state on: so the library is spared
            // it too, before it keeps a byte. The peer stays, and what it sends within its pace goes on as ever.
            slot.now.arriving -= static_cast<std::size_t>(announced.sends);
            ++hub.shed;
            if (!std::exchange(slot.now.shed, true)) {
                shedding.push_back(static_cast<std::size_t>(&peer - host->peers));
            }
            return 1;
        }
        return 0;
    }

    /// Whether a datagram that asks for a connection carries the cookie that this server gave its sender's address a
    /// moment ago. One that does not is answered with one, and nothing of it is kept: the library would take a slot
    /// for it and hold it for half a minute, resending its own half of the handshake, and a sender that forges a new
    /// address for every ask never answers. Such a sender never sees a cookie, so none of its asks gets a slot, and
    /// a player's handshake is never ended to make way for them. Anything else without a peer the library ignores.
    bool Invited(const std::uint8_t* data, std::size_t length, std::uint16_t flags) {
        const std::size_t headerSize =
            (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
        if ((flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0 || length < headerSize + sizeof(ENetProtocolConnect) ||
            (data[headerSize] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) {
            return false;
        }
        const std::uint8_t* command = data + headerSize;
        const ENetAddress& from = host->receivedAddress;
        const double now = hub.Now();
        if (hub.cookies.Admits(Read32(command + offsetof(ENetProtocolConnect, data)), from.host, from.port, now)) {
            return true;
        }
        const std::uint16_t asking = Read16(command + offsetof(ENetProtocolConnect, outgoingPeerID));
        if (asking < ENET_PROTOCOL_MAXIMUM_PEER_ID) {
            // Smaller than the ask: nobody can make the server send more than it is sent by forging a victim's address.
            auto answer = CookieAnswer(asking, hub.cookies.For(from.host, from.port, now));
            ENetBuffer buffer{.data = answer.data(), .dataLength = answer.size()};
            enet_socket_send(host->socket, &from, &buffer, 1);
        }
        ++hub.cookiesGiven;
        return false;
    }

    /// Whether a datagram keeps its sender within the messages a second and the bytes of states a second that the
    /// hall allows, and within the commands a second that the library may acknowledge for it; and takes its share.
    /// One that carries a reliable message passes the hall's pace, as leaving it unread would only have it sent again:
    /// the hall holds its messages to the pace, and it still takes its share here. But no datagram passes that would
    /// have the library answer beyond its pace.
    static bool Paced(Slot::Held& slot, const Announced& announced, double now) {
        if (announced.sends == 0 && announced.answered == 0) {
            return true; // acknowledgements alone: what keeps the server's own sends moving
        }
        const auto since = static_cast<float>(slot.pacedAt < 0.0 ? 0.0 : now - slot.pacedAt);
        slot.pacedAt = now;
        slot.messages = std::min(RoomLimits::MessageBurst, slot.messages + since * RoomLimits::MessagesPerSecond);
        slot.stateBytes = std::min(RoomLimits::RelayedStateBytesBurst,
                                   slot.stateBytes + since * RoomLimits::RelayedStateBytesPerSecond);
        slot.answered = std::min(AnsweredBurst, slot.answered + since * AnsweredPerSecond);
        const auto sends = static_cast<float>(announced.sends);
        const auto bytes = static_cast<float>(announced.unreliableBytes);
        const auto answered = static_cast<float>(announced.answered);
        if (slot.answered < answered || (!announced.reliable && (slot.messages < sends || slot.stateBytes < bytes))) {
            return false;
        }
        slot.messages = std::max(0.0f, slot.messages - sends);
        slot.stateBytes = std::max(0.0f, slot.stateBytes - bytes);
        slot.answered -= answered;
        return true;
    }

    bool IsExpelled(const ENetPeer& peer) { return SlotOf(peer).now.condemned; }

    void Condemn(ENetPeer& peer, RoomEndReason reason) {
        if (!std::exchange(SlotOf(peer).now.condemned, true)) {
            expulsions.push_back({.peer = &peer, .connectId = peer.connectID, .reason = reason});
        }
    }

    /// Ends the condemned connections, the first first, until the library has let go of a pass's worth of what it
    /// kept for them: a crowd that reached its limits together would otherwise cost one pass all of it, tens of ms
    /// for some hundreds of peers. The rest wait for the next pass, their datagrams swallowed unread meanwhile.
    void Expel(double now) {
        std::size_t freed = 0;
        std::size_t ended = 0;
        for (; ended < expulsions.size() && freed < ExpelledCommandsAtOnce; ++ended) {
            const Expulsion& expulsion = expulsions[ended];
            ENetPeer* peer = expulsion.peer;
            if (peer->state == ENET_PEER_STATE_DISCONNECTED || peer->connectID != expulsion.connectId) {
                continue;
            }
            if (const auto id = PeerOf(peer); id && links.contains(id)) {
                Forget(links.find(id));
                hub.hall->Disconnected(id, now);
            }
            peer->data = nullptr;
            const Slot& slot = SlotOf(*peer);
            freed += 1 + slot.now.sentCommands + slot.now.commands;
            // At once: the library lets go of everything that it keeps for the peer.
            EndNow(*host, *peer, DisconnectData(expulsion.reason));
            Release(SlotOf(*peer));
            ++hub.expelled;
        }
        expulsions.erase(expulsions.begin(), expulsions.begin() + static_cast<std::ptrdiff_t>(ended));
    }

    void Forget(std::unordered_map<RoomHall::PeerId, Link>::iterator link) {
        const auto address = hub.perAddress.find(link->second.address);
        if (address != hub.perAddress.end() && --address->second <= 0) {
            hub.perAddress.erase(address);
        }
        hub.owners.erase(link->first);
        hub.strangers.erase(link->first);
        links.erase(link);
    }

    static RoomHall::PeerId PeerOf(const ENetPeer* peer) {
        return static_cast<RoomHall::PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
    }
};

RoomServer::Hub::Hub(Settings given) : settings(std::move(given)) {
    settings.maxPeers = std::clamp(settings.maxPeers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID - RefusalSlots);
    settings.connectionsPerAddress = std::clamp(settings.connectionsPerAddress, 1, settings.maxPeers);
    settings.sockets = SocketsFor(settings.sockets);
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, settings.region.host.c_str()) != 0 &&
        enet_address_set_host(&address, settings.region.host.c_str()) != 0) {
        throw std::runtime_error(fmt::format("the room server can't resolve {}", settings.region.host));
    }
    address.port = static_cast<enet_uint16>(settings.region.port);
    const bool shared = settings.sockets > 1;
    if (shared) {
        address.port = ReservePort(address);
        if (address.port == 0) {
            throw std::runtime_error(
                fmt::format("the room server can't listen on {}:{}", settings.region.host, settings.region.port));
        }
    }
    for (int i = 0; i < settings.sockets; ++i) {
        gates.push_back(std::make_unique<Gate>(*this, i, address, shared));
    }
    hall = std::make_unique<RoomHall>(RoomHall::Settings{.region = settings.region.code,
                                                         .pieces = settings.pieces,
                                                         .roomsPerAddress = settings.roomsPerAddress},
                                      *this);
}

RoomServer::Hub::~Hub() {
    hall.reset();
    gates.clear();
}

void RoomServer::Hub::Send(RoomHall::PeerId id, bool reliable, std::span<const std::uint8_t> bundle) {
    const auto owner = owners.find(id);
    if (owner == owners.end()) {
        return;
    }
    if (owner->second == Gate::holding) {
        owner->second->Say(id, reliable, bundle);
    } else {
        owner->second->parcels.push_back({.id = id, .reliable = reliable, .bundle = {bundle.begin(), bundle.end()}});
    }
}

void RoomServer::Hub::SendList(RoomHall::PeerId id, std::span<const std::uint8_t> bundle) {
    const auto owner = owners.find(id);
    if (owner == owners.end()) {
        return;
    }
    if (owner->second == Gate::holding) {
        owner->second->Say(id, true, bundle, true);
    } else {
        owner->second->parcels.push_back(
            {.id = id, .reliable = true, .list = true, .bundle = {bundle.begin(), bundle.end()}});
    }
}

void RoomServer::Hub::Drop(RoomHall::PeerId id) {
    const auto owner = owners.find(id);
    if (owner == owners.end()) {
        return;
    }
    if (owner->second == Gate::holding) {
        owner->second->SayLeave(id);
    } else {
        owner->second->dropsHere.push_back(id);
    }
}

int RoomServer::SocketsFor(int asked) {
    if (asked > 0) {
        return std::min(asked, MostSockets);
    }
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 3, 1, MostSockets);
}

RoomServer::RoomServer(Settings settings) : _hub(std::make_unique<Hub>(std::move(settings))) {}

RoomServer::~RoomServer() {
    Stop();
}

int RoomServer::Port() const {
    return _hub->gates.front()->host->address.port;
}

int RoomServer::Sockets() const {
    return static_cast<int>(_hub->gates.size());
}

void RoomServer::Run() {
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < _hub->gates.size(); ++i) {
        others.emplace_back([this, gate = _hub->gates[i].get()] { gate->Serve(_stopping); });
    }
    _hub->gates.front()->Serve(_stopping);
    for (std::thread& other : others) {
        other.join();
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
    return {.peers = _hub->peerCount.load(),
            .rooms = _hub->roomCount.load(),
            .refused = _hub->refusedCount.load(),
            .expelled = _hub->expelledCount.load(),
            .shed = _hub->shed.load(),
            .cookiesGiven = _hub->cookiesGiven.load(),
            .longestPass = _hub->longestPass.load()};
}

} // namespace tolvane
