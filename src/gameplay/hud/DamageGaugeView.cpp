/*
 * Turns a health value into a gauge colour, a rounded number and a blink. SetHealth stores the
 * clamped value first, and the colour and the blink follow from that. The flash drives the image's
 * colour and the blink its alpha, so both can run at once on the same image. Disabling ends both
 * and leaves the band's colour.
 */
#include "gameplay/hud/DamageGaugeView.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace tolvane {

Color DamageGaugeView::BandColor(float health) const {
    // Both limits belong to the lower band: with the defaults 30 is critical, 30.5 and 70 are
    // warning, and 70.5 is healthy.
    if (health <= redUpTo) {
        return criticalColor;
    }
    return health <= yellowUpTo ? warningColor : healthyColor;
}

void DamageGaugeView::SetHealth(float health) {
    _currentHealth = math::Clamp(health, 0.0f, 100.0f);
    if (healthText) {
        // Halves go to the even neighbour, as the default rounding mode does.
        healthText->Format("{}", static_cast<int>(std::nearbyint(_currentHealth)));
    }
    // A running flash reads the stored health at each step and so ends in the new band's colour by
    // itself.
    if (!_live.flash.IsActive()) {
        ApplyColor(BandColor(_currentHealth));
    }
    if (_currentHealth <= blinkAtOrBelow) {
        StartBlink();
    } else {
        StopBlink();
    }
}

void DamageGaugeView::PlayHitFlash() {
    if (!gaugeImage) {
        return;
    }
    _live.flash.Kill();
    ApplyColor(hitFlashColor);
    CanvasImage& image = *gaugeImage;
    const Color from = hitFlashColor;
    _live.flash = Tween::Progress(hitFlashDuration,
                                  [this, &image, from](float share) {
                                      const Color to = BandColor(_currentHealth);
                                      const Color mixed = math::LerpUnclamped(from, to, share);
                                      image.color = mixed.WithAlpha(image.color.a);
                                  })
                      .Eased(Ease::Linear)
                      .Unscaled()
                      .On(image)
                      .OwnedBy(*this);
}

void DamageGaugeView::OnDisable() {
    _live.flash.Kill();
    _live.flash = {};
    StopBlink();
    ApplyColor(BandColor(_currentHealth));
}

void DamageGaugeView::ApplyColor(const Color& color) const {
    if (gaugeImage) {
        gaugeImage->color = color.WithAlpha(gaugeImage->color.a);
    }
}

void DamageGaugeView::StartBlink() {
    // SetHealth calls this on every update at low health; a running blink must not restart from
    // its current alpha.
    if (_live.blinking || !gaugeImage) {
        return;
    }
    _live.blink.Kill();
    CanvasImage& image = *gaugeImage;
    _live.blink =
        Tween::To([&image] { return image.color.a; },
                  [&image](float alpha) { image.color = image.color.WithAlpha(alpha); }, blinkMinAlpha, blinkHalfPeriod)
            .Forever(TweenLoop::BackAndForth)
            .Unscaled()
            .On(image)
            .OwnedBy(Object());
    _live.blinking = true;
}

void DamageGaugeView::StopBlink() {
    if (!_live.blinking) {
        return;
    }
    _live.blink.Kill();
    _live.blink = {};
    _live.blinking = false;
    // The blink may stop in mid-fade, which would leave the gauge partly transparent.
    if (gaugeImage) {
        gaugeImage->color = gaugeImage->color.WithAlpha(1.0f);
    }
}

} // namespace tolvane
