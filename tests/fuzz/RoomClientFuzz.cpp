// The client's packet reader: a server bundle decoded and applied to a client that has just entered a room, as if
// it had come from the server. Nothing may fail, whatever the server sent.
#include "FuzzUsage.h"
#include "services/rooms/RoomClient.h"

namespace tolvane {

struct RoomClientFuzzing {
    static void Feed(RoomClient& client, std::span<const std::uint8_t> bundle) {
        const std::optional<std::vector<ServerMessageAny>> messages = RoomWire::DecodeServer(bundle);
        if (!messages) {
            return;
        }
        std::vector<std::uint8_t> again;
        for (const ServerMessageAny& message : *messages) {
            RoomWire::Append(again, message);
            if (client._phase == RoomClient::Phase::Closed) {
                return;
            }
            client.Handle(message);
        }
        if (!RoomWire::DecodeServer(again)) {
            std::abort();
        }
        client.SendStates(client._ranTick + 1);
        client.RenderPass();
    }

    static void Enter(RoomClient& client) {
        client._phase = RoomClient::Phase::Starting;
        client.Handle(ServerMessage::Joined{.room = {.name = "Fuzz#1000", .playerCount = 1, .maxPlayers = 16},
                                            .localPlayer = 1,
                                            .master = 1,
                                            .players = {{1, "me"}}});
        client.Spawn(7, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14));
    }
};

} // namespace tolvane

TOLVANE_FUZZ_USAGE("RoomClientFuzz", "Feeds arbitrary bytes to the client's packet reader.")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    RoomClient client(RoomsConfig{});
    RoomClientFuzzing::Enter(client);
    // Several bundles, each behind a length byte, as several datagrams would bring them.
    for (std::size_t at = 0; at < size;) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        RoomClientFuzzing::Feed(client, {data + at + 1, length});
        at += 1 + length;
    }
    return 0;
}
