#include "engine/host/HeapThresholds.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVANE_HEAP_REPLACED
#endif
#endif

namespace tolvane {
namespace {

/// Page faults on a thread of its own that, like the driver's, fills and frees a buffer of a draw's vertices over and
/// over: 600 KB, between the two settings' thresholds.
long FaultsOfDrawLikeBuffers() {
    long faults = 0;
    std::thread([&faults] {
        constexpr std::size_t Bytes = 600 * 1024;
        constexpr int Draws = 50;
        for (int i = 0; i < 2; ++i) { // the thread's heap grows once, and that is not counted
            std::free(std::memset(std::malloc(Bytes), 1, Bytes));
        }
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        for (int i = 0; i < Draws; ++i) {
            void* buffer = std::malloc(Bytes);
            std::memset(buffer, i, Bytes);
            std::free(buffer);
        }
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        faults = after.ru_minflt - before.ru_minflt;
    }).join();
    return faults;
}

TEST(HeapThresholdsTest, AStandingSceneKeepsTheBuffersThatComeAndGoEachDrawWhereABuildHandsThemBack) {
#ifdef TOLVANE_HEAP_REPLACED
    GTEST_SKIP() << "the address sanitizer's heap has thresholds of its own";
#endif
    constexpr long PagesABuffer = 600 * 1024 / 4096;

    HeapThresholds::ForBuilding();
    const long building = FaultsOfDrawLikeBuffers();
    HeapThresholds::ForStandingScene();
    const long standing = FaultsOfDrawLikeBuffers();
    HeapThresholds::ForBuilding();

    EXPECT_GT(building, 40 * PagesABuffer); // each buffer faulted in anew
    EXPECT_LT(standing, PagesABuffer);
}

} // namespace
} // namespace tolvane
