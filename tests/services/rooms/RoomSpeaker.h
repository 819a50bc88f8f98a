#pragma once

#include "services/rooms/EnetLibrary.h"
#include "services/rooms/RoomWire.h"
#include "services/rooms/RoomsConfig.h"
#include "support/LoopbackLink.h"

#include <enet/enet.h>
#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tolvane {

/// One connection from a loopback address of its own choice that says what it is told, reliably and in order, and
/// keeps a count of what the server answers: a player of the crowds that the server's limits are tried against.
class RoomSpeaker {
public:
    RoomSpeaker(const std::string& from, int port) : _link(port, from) {}

    void Say(const ClientMessageAny& message) {
        const std::vector<std::uint8_t> bytes = RoomWire::Encode(message);
        enet_peer_send(_peer, ReliableChannel,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(_host);
    }
    void Hello(const RoomKeyPieces& pieces, const std::string& user, std::int64_t unixNow) {
        const RoomAuthValues auth = RoomAuth::Create(pieces, user, unixNow);
        Say(ClientMessage::Hello{auth.Parameter("userid"), auth.Parameter("ts"), auth.Parameter("hmac")});
    }
    /// Says goodbye, as a game that leaves does.
    void Leave() {
        enet_peer_disconnect(_peer, 0);
        enet_host_flush(_host);
    }

    /// Runs the library once: acknowledges what came, and notes what it was.
    void Update() {
        ENetEvent event{};
        while (enet_host_service(_host, &event, 0) > 0) {
            connected = connected || event.type == ENET_EVENT_TYPE_CONNECT;
            dropped = dropped || event.type == ENET_EVENT_TYPE_DISCONNECT;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                for (const ServerMessageAny& message :
                     RoomWire::DecodeServer({event.packet->data, event.packet->dataLength})
                         .value_or(std::vector<ServerMessageAny>{})) {
                    lists += std::holds_alternative<ServerMessage::RoomList>(message) ? 1 : 0;
                    if (const auto* entered = std::get_if<ServerMessage::Joined>(&message)) {
                        joined = true;
                        player = entered->localPlayer;
                    }
                    left += std::holds_alternative<ServerMessage::PlayerLeft>(message) ? 1 : 0;
                    if (const auto* refusal = std::get_if<ServerMessage::Refused>(&message)) {
                        refused = refusal->reason;
                    }
                }
                enet_packet_destroy(event.packet);
            }
        }
    }

    bool connected = false;
    bool dropped = false;
    bool joined = false;
    PlayerId player = NoPlayer; // its own in the room it joined
    int left = 0;               // players whose leaving the room was told
    std::optional<RoomEndReason> refused;
    int lists = 0;

private:
    LoopbackLink _link;
    ENetHost* _host = _link.Host();
    ENetPeer* _peer = _link.Peer();
};

/// Runs every speaker's library, a round a millisecond, until the condition holds, for up to that many seconds.
inline bool ServeSpeakers(const std::vector<RoomSpeaker*>& speakers, const std::function<bool()>& done,
                          double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
        for (RoomSpeaker* speaker : speakers) {
            speaker->Update();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

inline std::int64_t UnixSecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace tolvane
