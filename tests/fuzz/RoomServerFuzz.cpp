// The room server's packet reader and its rules, fed by three peers at once. Two of them have already entered a
// room, so that the fuzzer starts where the interesting messages are. Whatever comes in, the server must not fail,
// and every bundle that it sends must be one that a client can read.
#include "FuzzUsage.h"
#include "services/rooms/RoomHall.h"

#include <cstdlib>

namespace tolvane {
namespace {

constexpr std::int64_t Now = 1'700'000'000;

struct CheckingOutbox final : RoomHall::Outbox {
    void Send(RoomHall::PeerId, bool, std::span<const std::uint8_t> bundle) override {
        if (!RoomWire::DecodeServer(bundle)) {
            std::abort();
        }
    }
    void Drop(RoomHall::PeerId) override {}
};

void Enter(RoomHall& hall, RoomHall::PeerId peer, const RoomKeyPieces& pieces, StartMode mode, double now) {
    const RoomAuthValues auth = RoomAuth::Create(pieces, "user" + std::to_string(peer), Now);
    hall.Connected(peer, now);
    hall.Received(
        peer,
        RoomWire::Encode(ClientMessage::Hello{auth.Parameter("userid"), auth.Parameter("ts"), auth.Parameter("hmac")}),
        now);
    hall.Received(peer, RoomWire::Encode(ClientMessage::Start{.mode = mode, .roomName = "Fuzz#1000"}), now);
}

} // namespace
} // namespace tolvane

TOLVANE_FUZZ_USAGE("RoomServerFuzz", "Feeds arbitrary bytes to the room server's packet reader and its rules.")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    static const RoomKeyPieces pieces{};
    CheckingOutbox outbox;
    RoomHall hall({.region = "eu", .pieces = pieces, .unixNow = [] { return Now; }, .maxRooms = 4}, outbox);
    double now = 0.0;
    Enter(hall, 1, pieces, StartMode::Create, now);
    Enter(hall, 2, pieces, StartMode::Join, now);
    hall.Connected(3, now);
    // Each packet: a peer byte (low two bits; 0 disconnects and reconnects peer 3), a length byte, the bytes.
    for (std::size_t at = 0; at + 2 <= size;) {
        const std::uint8_t peer = data[at] & 3;
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const std::span<const std::uint8_t> packet(data + at + 2, length);
        at += 2 + length;
        now += 0.01;
        if (peer == 0) {
            hall.Disconnected(3, now);
            hall.Connected(3, now);
        } else {
            hall.Received(peer, packet, now);
        }
        hall.Flush(now);
        // Every list is taken at once, so that the next may go.
        for (const RoomHall::PeerId each : {1u, 2u, 3u}) {
            hall.ListDelivered(each);
        }
    }
    return 0;
}
