/*
 * Checks that the interface effects leave position, opacity and scale at their resting values
 * however they end: run out, restarted, killed, replaced or cut off by deactivation. Each test
 * records or knows the rest state, interrupts an effect partway and compares exactly.
 */
#include "gameplay/hud/UIFx.h"

#include "support/CanvasTest.h"

namespace tolvane {
namespace {

using UIFxTest = CanvasTest;

TEST_F(UIFxTest, ASlideThatIsRestartedOrCutShortLeavesThePanelAtRest) {
    const auto panel = ui.Shape("panel", Color::White).Size(100, 100).At(kit::Center, 0.0f, 0.0f);
    Show();
    const Vec2 rest = panel.GetRect().AnchoredPosition();
    FadeGroup& group = *UIFx::EnsureCanvasGroup(&panel.Object());

    UIFx::FadeSlideIn(&panel.Object(), {-80.0f, 0.0f}, 0.25f);
    RunFor(0.1);
    EXPECT_NE(panel.GetRect().AnchoredPosition(), rest);
    // Restarted 0.1 s into a 0.25 s slide, while the panel is still off its place. Taking the
    // current position as the rest would leave it displaced for good.
    UIFx::FadeSlideIn(&panel.Object(), {-80.0f, 0.0f}, 0.25f);
    RunFor(0.5);
    EXPECT_EQ(panel.GetRect().AnchoredPosition(), rest) << "the second slide started from the true rest";
    EXPECT_EQ(group.alpha, 1.0f);

    UIFx::FadeSlideIn(&panel.Object(), {-80.0f, 0.0f}, 0.25f);
    RunFor(0.1);
    panel.Object().SetActive(false);
    RunFrames(2);
    EXPECT_EQ(panel.GetRect().AnchoredPosition(), rest);
    EXPECT_EQ(group.alpha, 1.0f);
}

TEST_F(UIFxTest, APulseEndsAtScaleOneAndAPunchTakesOverFromIt) {
    const auto target = ui.Shape("target", Color::White).Size(100, 100);
    Show();
    Transform& transform = target.Object().GetTransform();

    Tween pulse = UIFx::Pulse(&transform, 1.045f, 0.5f);
    RunFor(0.3);
    EXPECT_GT(transform.LocalScale().x, 1.0f);
    // Killing the pulse midway must itself restore the scale, as no frame runs before the check.
    pulse.Kill();
    EXPECT_EQ(transform.LocalScale(), Vec3(1.0f));

    pulse = UIFx::Pulse(&transform, 1.045f, 0.5f);
    RunFor(0.3);
    UIFx::Punch(&transform, 0.22f, 0.32f);
    // Both effects drive the same scale, so the punch has to end the pulse first.
    EXPECT_FALSE(pulse.IsActive());
    RunFor(0.5);
    EXPECT_EQ(transform.LocalScale(), Vec3(1.0f));

    UIFx::PopIn(&transform, 0.0f, 0.22f, 0.7f);
    // The starting scale is applied within the call, before any frame.
    EXPECT_EQ(transform.LocalScale(), Vec3(0.7f));
    RunFor(0.3);
    EXPECT_EQ(transform.LocalScale(), Vec3(1.0f));
    EXPECT_FALSE(UIFx::Pulse(nullptr, 1.1f, 0.5f).IsActive());
}

} // namespace
} // namespace tolvane
