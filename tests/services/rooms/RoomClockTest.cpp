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

} // namespace
} // namespace tolvane
