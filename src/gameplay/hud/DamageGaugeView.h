#pragma once

#include "engine/core/Transient.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace tolvane {

class CanvasImage;
class Label;

/// Engine health 0..100 as a coloured gauge and a number: green, yellow below `yellowUpTo`, red below `redUpTo`, and
/// blinking when the car is all but dead. A hit flashes it. Used by the driving screen and the garage's repair button.
class DamageGaugeView final : public Component {
public:
    Ref<CanvasImage> gaugeImage;
    Ref<Label> healthText;
    Color criticalColor = Color::Hex(0xEE1111);
    Color warningColor = Color::Hex(0xF9B619);
    Color healthyColor = Color::Hex(0x49D817);
    float redUpTo = 30.0f;    // inclusive
    float yellowUpTo = 70.0f; // inclusive
    Color hitFlashColor = Color::Hex(0xEE1111);
    float hitFlashDuration = 0.25f; // s, the way back from the flash to the band's colour
    float blinkAtOrBelow = 5.0f;
    float blinkHalfPeriod = 0.4f; // s, one fade of the blink
    float blinkMinAlpha = 0.25f;

    /// Clamped to 0..100.
    void SetHealth(float health);
    void PlayHitFlash();

    float Health() const { return _currentHealth; }
    bool IsBlinking() const { return _live.blinking; }
    /// The colour of the band that a health value falls in.
    Color BandColor(float health) const;

private:
    struct Live {
        Tween flash;
        Tween blink;
        bool blinking = false;
    };

    void OnDisable() override;

    /// Keeps the image's own alpha, which the blink owns.
    void ApplyColor(const Color& color) const;
    void StartBlink();
    void StopBlink();

    float _currentHealth = 100.0f;
    Transient<Live> _live;
};

} // namespace tolvane
