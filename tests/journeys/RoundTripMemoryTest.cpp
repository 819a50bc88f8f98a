#include "support/JourneyTest.h"

#include <algorithm>

namespace tolvane {
namespace {

/// The address sanitizer keeps freed blocks in quarantine, so that resident memory says nothing there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVANE_FREED_MEMORY_HELD_BACK
#endif
#endif

/// Fifty times from the garage into the city, a short drive, and home: what the city leaves behind adds up, so the
/// resident memory after the last trip is within 5% of what it was after the first.
class RoundTrips : public JourneyTest {
protected:
    static constexpr int Trips = 50;
};

TEST_F(RoundTrips, FiftyTripsToTheCityAndBackGrowResidentMemoryByLessThanFivePercent) {
#ifdef TOLVANE_FREED_MEMORY_HELD_BACK
    GTEST_SKIP() << "resident memory means nothing under the address sanitizer";
#endif
    StartInGarage();
    std::vector<double> resident;
    for (int trip = 0; trip < Trips; ++trip) {
        DriveIntoCity();
        CloseRating();
        game->Key("w", true);
        game->Run(3.0);
        game->Key("w", false);
        GoHome();
        game->Run(2.0);
        resident.push_back(game->TakeStats().residentMb);
    }
    std::vector<double> sorted = resident;
    std::ranges::sort(sorted);
    const double first = resident.front();
    const double last = resident.back();
    fmt::print("Resident memory after the trips: first {:.1f} MB, median {:.1f} MB, last {:.1f} MB\n", first,
               sorted[sorted.size() / 2], last);
    EXPECT_LT(last, first * 1.05) << fmt::format("{:.1f}", fmt::join(resident, " "));
}

} // namespace
} // namespace tolvane
