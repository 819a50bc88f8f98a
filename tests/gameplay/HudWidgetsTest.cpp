/*
 * Checks the driving HUD's small widgets on a test canvas: damage gauge, speedometer, joystick and
 * gold counter. A test builds the images and labels, hands them to the widget's public fields, and
 * calls Show before it feeds in values or pointer moves. Time passes through RunFor, which is how
 * flashes and blinks are seen to run and end.
 */
#include "engine/canvas/Label.h"
#include "gameplay/hud/DamageGaugeView.h"
#include "gameplay/hud/GoldWidget.h"
#include "gameplay/hud/ScreenJoystick.h"
#include "gameplay/hud/SpeedometerReadout.h"
#include "shell/save/SaveManager.h"
#include "support/CanvasTest.h"

namespace tolvane {
namespace {

using HudWidgetsTest = CanvasTest;

// Compares channel by channel, alpha included, with a small tolerance, since blended colours
// rarely match exactly. Callers that don't care about a blink's fading set alpha to 1 first.
MATCHER_P(LooksLike, color, "") {
    return std::abs(arg.r - color.r) < 1e-4f && std::abs(arg.g - color.g) < 1e-4f &&
           std::abs(arg.b - color.b) < 1e-4f && std::abs(arg.a - color.a) < 1e-4f;
}

TEST_F(HudWidgetsTest, TheDamageGaugeColoursItsBandAndBlinksWhenAllButDead) {
    const auto image = ui.Shape("gauge", Color::White).Size(60, 60);
    const auto gauge = image.With<DamageGaugeView>();
    gauge->gaugeImage = image;
    gauge->healthText = ui.Text("health", "");
    Show();

    struct Case {
        float health;
        Color band;
        std::string shown;
        bool blinks;
    };
    const Color red = gauge->criticalColor, yellow = gauge->warningColor, green = gauge->healthyColor;
    // Each limit belongs to the lower band: 30 is critical, 70 still a warning, and 5 already
    // blinks. The band follows the exact health, not the text, so 30.01 shows "30" in yellow. The
    // text is held to 0 to 100 and halves go to the even number: 2.5 shows "2" and 3.5 shows "4".
    for (const Case& row :
         {Case{30.0f, red, "30", false}, Case{30.01f, yellow, "30", false}, Case{70.0f, yellow, "70", false},
          Case{70.01f, green, "70", false}, Case{5.01f, red, "5", false}, Case{5.0f, red, "5", true},
          Case{-3.0f, red, "0", true}, Case{140.0f, green, "100", false}, Case{2.5f, red, "2", true},
          Case{3.5f, red, "4", true}}) {
        gauge->SetHealth(row.health);
        EXPECT_THAT(image->color.WithAlpha(1.0f), LooksLike(row.band)) << row.health;
        EXPECT_EQ(gauge->healthText->Text(), row.shown) << row.health;
        EXPECT_EQ(gauge->IsBlinking(), row.blinks) << row.health;
    }
}

TEST_F(HudWidgetsTest, AHitFlashesRedAndReturnsToTheBandWithoutStoppingTheBlink) {
    const auto image = ui.Shape("gauge", Color::White).Size(60, 60);
    const auto gauge = image.With<DamageGaugeView>();
    gauge->gaugeImage = image;
    // Blue is in none of the bands, so the flash can't be mistaken for the critical red.
    gauge->hitFlashColor = Color::Hex(0x0000FF);
    Show();

    gauge->SetHealth(50.0f);
    gauge->PlayHitFlash();
    EXPECT_THAT(image->color, LooksLike(Color::Hex(0x0000FF)));
    RunFor(0.3);
    EXPECT_THAT(image->color, LooksLike(gauge->warningColor));

    gauge->SetHealth(4.0f);
    RunFor(0.2);
    // Kept to compare with the alpha after the flash: a blink that had been paused or frozen would
    // still show this value.
    const float alpha = image->color.a;
    EXPECT_LT(alpha, 1.0f);
    gauge->PlayHitFlash();
    RunFor(0.3);
    EXPECT_TRUE(gauge->IsBlinking());
    EXPECT_THAT(image->color.WithAlpha(1.0f), LooksLike(gauge->criticalColor));
    EXPECT_NE(image->color.a, alpha) << "the blink went on fading through the flash";

    // Hiding the gauge ends the blink and also restores full colour, so it doesn't come back half
    // faded.
    image.Object().SetActive(false);
    EXPECT_FALSE(gauge->IsBlinking());
    EXPECT_THAT(image->color, LooksLike(gauge->criticalColor));
}

TEST_F(HudWidgetsTest, TheSpeedShownIsAWholePositiveNumberInTheChosenUnits) {
    struct Case {
        float kmh;
        bool mph;
        int shown;
    };
    // Speeds are held to 0 to 9999, and halves go to the even number as on the gauge. 100 km/h is
    // 62.1 mph and shows 62.
    for (const Case& row : {Case{-5.0f, false, 0}, Case{12345.0f, false, 9999}, Case{100.0f, true, 62},
                            Case{2.5f, false, 2}, Case{3.5f, false, 4}, Case{0.4f, false, 0}}) {
        EXPECT_EQ(SpeedometerReadout::DisplaySpeed(row.kmh, row.mph), row.shown) << row.kmh;
    }
}

TEST_F(HudWidgetsTest, TheJoystickKnobStaysOnItsCircleAndRestsOnRelease) {
    const auto base = ui.Disc("stick", Color::White, 300.0f);
    // Without this the disc wouldn't receive the press that starts the drag.
    base->catchesPointer = true;
    const auto joystick = base.With<ScreenJoystick>();
    joystick->background = base;
    joystick->knob = base.Disc("knob", Color::White, 80.0f);
    joystick->radius = 100.0f;
    Show();

    const Vec2 center = CenterOf(base);
    Press(center);
    // The pointer is three radii out, so the value is cut to length 1 and the knob stops at 100.
    // Half a radius up, below, gives 50 / 100 = 0.5.
    MoveTo(center + Vec2(300.0f, 0.0f));
    EXPECT_NEAR(glm::length(joystick->Value()), 1.0f, 1e-4f);
    EXPECT_NEAR(joystick->Value().x, 1.0f, 1e-4f);
    EXPECT_NEAR(joystick->knob->AnchoredPosition().x, 100.0f, 0.01f);
    MoveTo(center + Vec2(0.0f, 50.0f));
    EXPECT_NEAR(joystick->Value().y, 0.5f, 1e-3f);
    Release(center + Vec2(0.0f, 50.0f));
    EXPECT_EQ(joystick->Value(), Vec2(0.0f));
    EXPECT_EQ(joystick->knob->AnchoredPosition(), Vec2(0.0f));
}

TEST_F(HudWidgetsTest, TheNewestEnabledGoldCounterTakesTheCoinsAndAHiddenOneCatchesUpAtOnce) {
    const auto first = ui.Text("first", "").With<GoldWidget>();
    first->amountText = first.Caption();
    const auto second = ui.Text("second", "").With<GoldWidget>();
    second->amountText = second.Caption();
    Show();
    EXPECT_EQ(GoldWidget::CurrentTarget(), Ref<GoldWidget>(second));
    // With the newest counter hidden, the target falls back to the one enabled before it.
    second.Object().SetActive(false);
    EXPECT_EQ(GoldWidget::CurrentTarget(), Ref<GoldWidget>(first));

    // Changed while the second counter is hidden, so it can't have followed the change and has to
    // read the balance when it is enabled.
    SaveManager::SetGold(12345);
    second.Object().SetActive(true);
    EXPECT_EQ(second.Caption()->Text(), "12,345") << "no count while it was away";
    EXPECT_EQ(GoldWidget::CurrentTarget(), Ref<GoldWidget>(second));
}

} // namespace
} // namespace tolvane
