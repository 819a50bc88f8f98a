// A player's clock that jumps, against a real tolvane-rooms process whose clock is right.
#include "RoomTestKit.h"
#include "support/MovedClock.h"

namespace tolvane {
namespace {

using RoomClockTest = RoomTestOn<ProcessRooms>;

/// The game's clock ran an hour fast, so the server refused its Hello as signed in the future; the network puts the
/// clock right, and the player gets in at once, signed with the time as it is now. Counting on from the last stamp
/// had kept them out for the hour.
TEST_F(RoomClockTest, APlayerWhoseClockIsPutBackGetsInAtOnce) {
    MovedClock clock(std::chrono::hours(1));
    RoomStartArgs early = Create("Early#1");
    early.auth = Auth("drifter");
    auto fast = Client();
    EXPECT_EQ(Start(*fast, std::move(early)).reason, RoomEndReason::AuthenticationFailed);

    clock.Move(-std::chrono::hours(1));
    RoomStartArgs later = Create("Later#1");
    later.auth = Auth("drifter");
    auto right = Client();
    const RoomStartResult result = Start(*right, std::move(later));
    EXPECT_TRUE(result.ok) << "reason " << static_cast<int>(result.reason) << ", " << result.errorText;
}

/// The network puts a game's clock right while it plays in a room, an hour on and then two back, just as it has sent
/// something that the server has yet to acknowledge: the game stays in its room, and what it sent reaches the other
/// player.
TEST_F(RoomClockTest, AClockThatJumpsWhileInARoomKeepsThePlayerThere) {
    MovedClock clock;
    auto [a, b] = InOneRoom<2>("Jumps#1");
    ASSERT_FALSE(HasFatalFailure());
    for (const std::chrono::hours jump : {std::chrono::hours(1), std::chrono::hours(-2)}) {
        SCOPED_TRACE(jump.count());
        const RoomObject& car = a->Spawn(7, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14));
        a->Update();
        clock.Move(jump);
        EXPECT_TRUE(Pump({a.get(), b.get()}, [&] { return !a->IsRunning() || b->FindObject(car.Id()) != nullptr; }));
        ASSERT_TRUE(a->IsRunning());
        EXPECT_TRUE(b->IsRunning());
        PumpTicks({a.get(), b.get()}, 30);
        EXPECT_TRUE(a->IsRunning());
    }
}

} // namespace
} // namespace tolvane
