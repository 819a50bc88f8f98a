/*
 * Checks rotations, rounding, damping, curves, random ranges and colours against results worked
 * out by hand. The functions are called directly, with no scene, clock or window, so the tests
 * share no state and can run in any order. Most floating-point results are compared within a
 * tolerance, as their last digits depend on rounding.
 */
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(Math, PositiveYawTurnsRightAndPositivePitchLooksDown) {
    EXPECT_LT(glm::distance(math::Euler(0, 90, 0) * math::Forward, math::Right), 1e-5f);
    EXPECT_LT(glm::distance(math::Euler(90, 0, 0) * math::Forward, math::Down), 1e-5f);
    EXPECT_NEAR(math::SignedAngle(math::Forward, math::Right, math::Up), 90.0f, 1e-3f);
    EXPECT_LT(math::Angle(math::LookRotation({1, -1, 0}), math::Euler(45, 90, 0)), 0.01f);
}

TEST(Math, EulerAnglesReadBackInAFullTurn) {
    EXPECT_LT(glm::distance(math::EulerAngles(math::Euler(-20, -90, 30)), Vec3(340, 270, 30)), 0.01f);
    // At a pitch of 90 or -90 yaw and roll turn about the same axis, and a pitch of 170 has an
    // equal rotation within 90, so other angles may come back. The rotations are compared instead.
    for (const Vec3& angles : {Vec3(90, 40, 10), Vec3(-90, 40, 10), Vec3(170, 20, 300)}) {
        const Quat rotation = math::Euler(angles);
        EXPECT_LT(math::Angle(math::Euler(math::EulerAngles(rotation)), rotation), 0.1f);
    }
}

TEST(Math, DegenerateInputGivesSomethingHarmless) {
    EXPECT_EQ(math::Normalized(math::Zero), math::Zero);
    EXPECT_EQ(math::LookRotation(math::Zero), math::Identity);
    EXPECT_LT(glm::distance(math::LookRotation(math::Up) * math::Forward, math::Up), 1e-5f);
    EXPECT_LT(glm::distance(math::FromToRotation(math::Up, math::Down) * math::Up, math::Down), 1e-5f);
    EXPECT_EQ(math::RoundToInt(std::nan("")), 0);
    EXPECT_EQ(math::RoundToInt(1e30), std::numeric_limits<int>::max());
    // A half goes to the even neighbour, so 2.5 gives 2 and not 3.
    EXPECT_EQ(math::RoundToInt(2.5), 2);
    EXPECT_EQ(Random(1).Range(3, 3), 3);
}

TEST(Math, SmoothDampArrivesWithoutOvershooting) {
    float value = 0.0f;
    // Unchecked, 50 a second would add 0.83 in the first step and pass 1 in the second.
    float velocity = 50.0f;
    for (int step = 0; step < 120; ++step) {
        value = math::SmoothDamp(value, 1.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, 1.0f);
    }
    EXPECT_NEAR(value, 1.0f, 1e-3f);
}

TEST(Curve, FollowsItsKeysAndIsLevelBeyondThem) {
    const Curve line = Curve::Linear({{0, 0}, {2, 4}, {3, 1}});
    for (const auto& [time, value] : {std::pair{-1.0f, 0.0f}, {0.5f, 1.0f}, {2.5f, 2.5f}, {9.0f, 1.0f}}) {
        EXPECT_NEAR(line.Evaluate(time), value, 1e-5f) << time;
    }
    // Plain keys are level at both ends: 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR((Curve{{{0, 0}, {1, 1}}}).Evaluate(0.25f), 0.15625f, 1e-6f);
}

TEST(Color, SurvivesHexAndHsv) {
    const Color gold = Color::Parse("#fbc30c").value();
    const Vec3 hsv = gold.ToHsv();
    EXPECT_EQ(Color::FromHsv(hsv.x, hsv.y, hsv.z).ToHex(), "FBC30C");
    for (const char* wrong : {"", "#12", "12345", "GG0000", "-10000"}) {
        EXPECT_FALSE(Color::Parse(wrong)) << wrong;
    }
}

} // namespace
} // namespace tolvane
