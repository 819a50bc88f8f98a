#pragma once

#include "services/rooms/EnetLibrary.h"
#include "services/rooms/RoomWire.h"
#include "services/rooms/RoomsConfig.h"
#include "support/LoopbackLink.h"
#include "support/RoomsProcess.h"

#include <arpa/inet.h>
#include <enet/enet.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace tolvane {

/// One connection from a loopback address of its own that signs in as a player and then says what it is told, in
/// the game's messages or in raw commands of the library's protocol on its own connection.
class Player {
public:
    Player(const RoomsProcess& server, const RoomsConfig& config, const std::string& from, std::uint32_t mtu = 0)
        : Player(server.Port(), config, from, mtu) {}
    Player(int port, const RoomsConfig& config, const std::string& from, std::uint32_t mtu = 0)
        : _config(config), _link(port, from, mtu) {}

    /// Connects and says a Hello of that user, stamped that many s ahead of the clock; true once welcomed, within 5 s.
    bool SignIn(const std::string& user, std::int64_t ahead = 0) {
        bool helloSent = false;
        return Until(5.0, [&] {
            if (connected && !helloSent) {
                _link.Hello(_config.pieces, user, UnixNow() + ahead);
                helloSent = true;
            }
            return welcomed;
        });
    }

    void Say(const ClientMessageAny& message, bool reliable = true) { _link.Say(message, reliable); }

    /// One datagram of the library's protocol on this connection, made of the given commands. Timed, it carries a
    /// send time, as the library's own do when they ask for acknowledgements; the library acknowledges nothing
    /// without one, and stops reading the datagram at the first command that asks.
    void SendRaw(std::span<const std::uint8_t> commands, bool timed = false) {
        std::vector<std::uint8_t> datagram(timed ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16));
        const auto peerId = static_cast<enet_uint16>(Peer()->outgoingPeerID |
                                                     (Peer()->outgoingSessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT) |
                                                     (timed ? ENET_PROTOCOL_HEADER_FLAG_SENT_TIME : 0));
        const enet_uint16 word = htons(peerId);
        std::memcpy(datagram.data(), &word, sizeof word);
        if (timed) {
            const enet_uint16 sentTime = htons(static_cast<enet_uint16>(enet_time_get() & 0xFFFF));
            std::memcpy(datagram.data() + sizeof word, &sentTime, sizeof sentTime);
        }
        datagram.insert(datagram.end(), commands.begin(), commands.end());
        ENetBuffer buffer{.data = datagram.data(), .dataLength = datagram.size()};
        enet_socket_send(Host()->socket, &Peer()->address, &buffer, 1);
    }

    /// Runs the library until the condition holds, for up to that many s; the condition's last answer.
    bool Until(double seconds, const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && !ended && std::chrono::steady_clock::now() < until) {
            Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    void Service() {
        ENetEvent event{};
        while (!ended && enet_host_service(Host(), &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                connected = true;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                ended = true;
                endedFor = DisconnectReason(event.data);
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                const std::optional<std::vector<ServerMessageAny>> messages =
                    RoomWire::DecodeServer({event.packet->data, event.packet->dataLength});
                unreadable += messages ? 0 : 1;
                for (const ServerMessageAny& message : messages.value_or(std::vector<ServerMessageAny>{})) {
                    Heard(message, event.channelID);
                }
                enet_packet_destroy(event.packet);
            }
        }
    }

    ENetHost* Host() const { return _link.Host(); }
    ENetPeer* Peer() const { return _link.Peer(); }

    bool connected = false;
    bool welcomed = false;
    bool ended = false;
    std::optional<RoomEndReason> endedFor;
    std::optional<RoomEndReason> refused;
    PlayerId player = NoPlayer;
    int states = 0;
    int spawned = 0;
    int pongs = 0;
    int unreadable = 0;

private:
    void Heard(const ServerMessageAny& message, int channel) {
        welcomed = welcomed || std::holds_alternative<ServerMessage::Welcome>(message);
        if (const auto* refusal = std::get_if<ServerMessage::Refused>(&message)) {
            refused = refusal->reason;
        }
        if (const auto* joined = std::get_if<ServerMessage::Joined>(&message)) {
            player = joined->localPlayer;
        }
        states += std::holds_alternative<ServerMessage::State>(message) && channel == StateChannel ? 1 : 0;
        spawned += std::holds_alternative<ServerMessage::Spawned>(message) ? 1 : 0;
        pongs += std::holds_alternative<ServerMessage::Pong>(message) ? 1 : 0;
    }

    const RoomsConfig& _config;
    LoopbackLink _link;
};

template <typename Command>
void AppendCommand(std::vector<std::uint8_t>& to, const Command& command) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&command);
    to.insert(to.end(), bytes, bytes + sizeof command);
}

} // namespace tolvane
