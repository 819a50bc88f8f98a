/*
 * Checks that a damage ratio maps from 0..1 onto 0..255, with out-of-range, infinite and NaN input
 * still giving a defined byte.
 */
#include "multiplayer/sync/NetworkVehicle.h"

#include <gtest/gtest.h>

#include <limits>

namespace tolvane {
namespace {

TEST(NetworkVehicleTest, EngineDamageIsClampedBeforeItBecomesAByte) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        float ratio;
        int expected;
    } cases[] = {{0.0f, 0},  {1.0f, 255}, {0.5f, 128},
                 {-3.0f, 0}, {7.0f, 255}, {1e30f, 255},
                 {inf, 255}, {-inf, 0},   {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        // 0.5 scales to 127.5 and rounds up to 128; NaN counts as no damage.
        EXPECT_EQ(NetworkVehicle::QuantizeDamage(c.ratio), c.expected) << c.ratio;
    }
}

} // namespace
} // namespace tolvane
