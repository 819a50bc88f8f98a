#include "multiplayer/sync/VehicleDeadReckoning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tolvane {
namespace {

using Reckoning = VehicleDeadReckoning;

Reckoning::Input Driving(float speed, float age) {
    Reckoning::Input input;
    input.Velocity = {0.0f, 0.0f, speed};
    input.AgeSeconds = age;
    return input;
}

TEST(VehicleDeadReckoningTest, StraightDriveExtrapolatesLessWhenBrakingOrNearThePlayer) {
    const auto tuning = Reckoning::TuningData::Defaults();
    const struct {
        const char* name;
        std::uint8_t flags;
        float playerDistance; // < 0: no player known
        float ahead;
    } cases[] = {
        {"free", 0, -1.0f, 2.0f},
        {"braking", Reckoning::FlagBrake, -1.0f, 1.0f},
        {"next to the player", 0, 2.0f, 0.0f},
        {"half way out", 0, 5.5f, 1.0f},
    };
    for (const auto& c : cases) {
        Reckoning::Input input = Driving(20.0f, 0.1f);
        input.StateFlags = c.flags;
        if (c.playerDistance >= 0.0f) {
            input.HasProximityTarget = true;
            input.ProximityTargetPosition = {c.playerDistance, 0.0f, 0.0f};
        }
        const auto target = Reckoning::ComputeExtrapolatedTarget(input, tuning);
        EXPECT_NEAR(target.position.z, c.ahead, 1e-4f) << c.name;
        EXPECT_NEAR(target.position.x, 0.0f, 1e-5f) << c.name;
    }
}

TEST(VehicleDeadReckoningTest, OldDataDecaysBeyondTheHorizon) {
    const auto target = Reckoning::ComputeExtrapolatedTarget(Driving(20.0f, 0.5f), Reckoning::TuningData::Defaults());
    const float lambda = 0.6931472f / 0.35f;
    const float f = std::exp(-lambda * 0.2f);
    EXPECT_NEAR(target.position.z, 6.0f + 20.0f * (1.0f - f) / lambda, 1e-3f);
    EXPECT_NEAR(target.velocity.z, 20.0f * f, 1e-3f);
}

TEST(VehicleDeadReckoningTest, AirborneCarsFlyStraightOnAParabolaAndDriftingOnesCurveLess) {
    const auto tuning = Reckoning::TuningData::Defaults();
    Reckoning::Input jump = Driving(10.0f, 0.3f);
    jump.Velocity.y = 2.0f;
    jump.AngularVelocity = {0.0f, 1.0f, 0.0f};
    jump.StateFlags = Reckoning::FlagAirborne;
    const auto flight = Reckoning::ComputeExtrapolatedTarget(jump, tuning);
    EXPECT_NEAR(flight.position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(flight.position.z, 3.0f, 1e-4f);
    EXPECT_NEAR(flight.position.y, 0.6f - 4.905f * 0.09f, 1e-4f);
    EXPECT_NEAR(flight.velocity.y, 2.0f - 9.81f * 0.3f, 1e-4f);

    Reckoning::Input drift = Driving(10.0f, 0.3f);
    drift.AngularVelocity = {0.0f, 1.0f, 0.0f};
    drift.StateFlags = Reckoning::FlagDrift;
    const float theta = 0.3f * 0.65f;
    const auto slide = Reckoning::ComputeExtrapolatedTarget(drift, tuning);
    EXPECT_NEAR(slide.position.x, 10.0f * (1.0f - std::cos(theta)) / 0.65f, 1e-4f);
    EXPECT_NEAR(slide.position.z, 10.0f * std::sin(theta) / 0.65f, 1e-4f);
}

TEST(VehicleDeadReckoningTest, GroundedCarsClimbNoSteeperThanTheSlopeLimit) {
    Reckoning::Input input = Driving(5.0f, 0.3f);
    input.Velocity.y = 10.0f;
    const auto target = Reckoning::ComputeExtrapolatedTarget(input, Reckoning::TuningData::Defaults());
    EXPECT_NEAR(target.position.z, 1.5f, 1e-4f);
    EXPECT_NEAR(target.position.y, 1.05f, 1e-4f);
    EXPECT_EQ(target.velocity.y, 0.0f);
}

TEST(VehicleDeadReckoningTest, StillCarsLockWithHysteresis) {
    const auto tuning = Reckoning::TuningData::Defaults();
    Reckoning reckoning;
    reckoning.UpdateStationaryLock(0.4f, {0.0f, 0.2f, 0.0f}, tuning);
    EXPECT_FALSE(reckoning.IsStationary()); // turning too fast
    reckoning.UpdateStationaryLock(0.4f, {0.0f, 0.1f, 0.0f}, tuning);
    EXPECT_TRUE(reckoning.IsStationary());
    reckoning.UpdateStationaryLock(0.8f, {}, tuning);
    EXPECT_TRUE(reckoning.IsStationary());
    reckoning.UpdateStationaryLock(0.95f, {}, tuning);
    EXPECT_FALSE(reckoning.IsStationary());
    reckoning.UpdateStationaryLock(0.8f, {}, tuning);
    EXPECT_FALSE(reckoning.IsStationary());
}

TEST(VehicleDeadReckoningTest, SnapsOnHitchesTeleportsAndLargeErrorsAndOtherwiseSpringsAtLimitedSpeed) {
    const auto standing = [](Vec3 at) {
        Reckoning::Input input;
        input.RawPosition = at;
        return input;
    };
    Reckoning reckoning;
    reckoning.Step(standing({0.0f, 0.0f, 0.0f}), 0.016f);
    EXPECT_TRUE(reckoning.IsInitialized());

    // A 1 m error at standstill closes at no more than 2 m/s.
    reckoning.Step(standing({1.0f, 0.0f, 0.0f}), 0.1f);
    EXPECT_NEAR(reckoning.RenderPosition.x, 0.2f, 1e-4f);
    // A hitch snaps.
    reckoning.Step(standing({1.5f, 0.0f, 0.0f}), 0.3f);
    EXPECT_EQ(reckoning.RenderPosition.x, 1.5f);
    // 9 m away at standstill snaps; 9 m at 10 m/s does not (its limit is 14 m).
    reckoning.Step(standing({10.5f, 0.0f, 0.0f}), 0.016f);
    EXPECT_EQ(reckoning.RenderPosition.x, 10.5f);
    Reckoning::Input moving = standing({19.5f, 0.0f, 0.0f});
    moving.Velocity = {10.0f, 0.0f, 0.0f};
    reckoning.Step(moving, 0.016f);
    EXPECT_LT(reckoning.RenderPosition.x, 12.0f);
    // A new teleport key snaps whatever the distance.
    moving.TeleportKey = 1;
    reckoning.Step(moving, 0.016f);
    EXPECT_EQ(reckoning.RenderPosition.x, 19.5f);
}

TEST(VehicleDeadReckoningTest, NonFiniteStatesAreDroppedAndTheCarStaysWhereItIsDrawn) {
    Reckoning reckoning;
    Reckoning::Input input;
    input.RawPosition = {3.0f, 0.0f, 4.0f};
    reckoning.Step(input, 0.016f);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& spoil :
         {+[](Reckoning::Input& i) { i.RawPosition.x = nan; },
          +[](Reckoning::Input& i) { i.Velocity.z = std::numeric_limits<float>::infinity(); },
          +[](Reckoning::Input& i) { i.RawRotation.w = nan; }, +[](Reckoning::Input& i) { i.AgeSeconds = nan; }}) {
        Reckoning::Input bad = input;
        spoil(bad);
        bad.TeleportKey = 7; // would snap if it were taken
        reckoning.Step(bad, 0.016f);
        EXPECT_EQ(reckoning.RenderPosition, Vec3(3.0f, 0.0f, 4.0f));
        EXPECT_TRUE(math::IsFinite(reckoning.RenderRotation));
    }
}

TEST(VehicleDeadReckoningTest, SteadyDriveFromLateJitteryDataStaysCloseAndNeverSnaps) {
    // States of a car at 20 m/s sent 25 times a second, each arriving 75 ms +- 15 ms late, one in ten lost, drawn at
    // 60 frames a second.
    Reckoning reckoning;
    std::uint32_t seed = 12345;
    const auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    float receivedSentAt = 0.0f;
    float nextSend = 0.0f;
    std::vector<std::pair<float, float>> inFlight; // arrival time, send time
    float worst = 0.0f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        const float now = static_cast<float>(frame) / 60.0f;
        while (nextSend <= now) {
            if (random() >= 0.1f) {
                inFlight.emplace_back(nextSend + 0.075f + (random() * 2.0f - 1.0f) * 0.015f, nextSend);
            }
            nextSend += 0.04f;
        }
        for (const auto& [arrives, sent] : inFlight) {
            if (arrives <= now && sent > receivedSentAt) {
                receivedSentAt = sent;
            }
        }
        std::erase_if(inFlight, [now](const auto& packet) { return packet.first <= now; });
        Reckoning::Input input = Driving(20.0f, now - receivedSentAt);
        input.RawPosition = {0.0f, 0.0f, 20.0f * receivedSentAt};
        const Vec3 before = reckoning.RenderPosition;
        reckoning.Step(input, 1.0f / 60.0f);
        if (frame > 0) {
            EXPECT_LT(glm::distance(before, reckoning.RenderPosition), 20.0f / 60.0f * 1.5f) << "snapped at " << now;
        }
        if (now > 1.0f) {
            worst = std::max(worst, std::abs(reckoning.RenderPosition.z - 20.0f * now));
        }
    }
    EXPECT_LT(worst, 0.5f);
}

} // namespace
} // namespace tolvane
