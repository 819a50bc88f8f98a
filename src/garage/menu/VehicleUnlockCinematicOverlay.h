#pragma once

#include "engine/async/Task.h"
#include "engine/math/Math.h"
#include "ui/navigation/OverlayBase.h"

#include <array>

namespace tolvane {

class CanvasRect;
class EnhancedButton;
class Label;

/// Celebrates a car that the player has just unlocked: the open screen fades out, letterbox bars slide in over a title,
/// and the garage camera flies three shots around the car, which rocks as if just delivered. Then camera, bars and
/// screen return to normal, and the overlay closes itself. Skip cuts the shots short, never the way back; Back is
/// ignored meanwhile. Works without a camera (the shots only wait) and without a car (no rock).
class VehicleUnlockCinematicOverlay final : public OverlayBase {
public:
    /// Where the camera stands relative to the car (+z ahead of it, +x to its right), and how close.
    struct Shot {
        Vec3 fromDirection;
        float fromPitch; // degrees
        float fromZoom;  // times the default orbit radius
        Vec3 toDirection;
        float toPitch;
        float toZoom;
        float seconds;
    };

    /// Front right pushing in on the nose, a sweep along the right side from the tail, and a rise behind the left rear.
    static constexpr std::array<Shot, 3> Shots{{
        {{0.45f, 0.0f, 1.0f}, 10.0f, 1.15f, {0.3f, 0.0f, 1.0f}, 7.0f, 0.58f, 2.8f},
        {{1.0f, 0.0f, -0.55f}, 0.0f, 0.72f, {1.0f, 0.0f, 0.5f}, 1.0f, 0.62f, 2.8f},
        {{-0.55f, 0.0f, -1.0f}, 2.0f, 0.8f, {-0.85f, 0.0f, -0.9f}, 16.0f, 0.9f, 2.4f},
    }};
    /// Each camera move outlasts its shot, so the camera still moves when the next shot cuts in.
    static constexpr float DriftOverrunSeconds = 0.8f;
    static constexpr float BarSlideSeconds = 0.5f;
    static constexpr float ScreenFadeSeconds = 0.5f;
    static constexpr float ReturnSeconds = 1.2f;

    Ref<CanvasRect> topBar;
    Ref<CanvasRect> bottomBar;
    Ref<EnhancedButton> skipButton;
    Ref<Label> titleText;

    bool CanBackNow() const override { return false; }
    bool IsPlaying() const { return _playing; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnShowed(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

    void OnSkipClicked();
    Task<> RunAsync();
    Task<> PlayShotsAsync(CancellationToken skip);
    void DimActiveScreen();
    void RestoreDimmedScreen();
    void AnimateBars(bool visible);
    static void SlideBar(CanvasRect& bar, float hiddenY, bool visible);
    void RefreshTitle();
    static void PlayDeliveryRock();

    CancellationSource _skip; // linked to the overlay's life
    bool _playing = false;
    Ref<FadeGroup> _dimmedScreenGroup;
};

} // namespace tolvane
