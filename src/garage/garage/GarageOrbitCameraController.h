#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include "engine/tween/Tween.h"
#include "foundation/singletons/SingletonComponent.h"
#include <optional>

namespace tolvane {

class CanvasRect;
class OrbitFollow;
struct Pointer;

/// Turns the garage camera around the car on show: dragged by the mouse or a finger anywhere off the UI, coasting
/// after the release, and moved by the screens with eased focus presets. Zoom scales multiply the authored orbit
/// radius; aim heights add to the authored aim height; pitches stay within the orbit's vertical range. Every operation
/// does nothing without an orbit to drive.
class GarageOrbitCameraController final : public SingletonComponent<GarageOrbitCameraController> {
public:
    static constexpr float VelocityEpsilon = 0.01f; // degrees per second
    /// How much of a 16:9 screen's width the car takes at the authored radius, and how much of the part of the screen
    /// beside a panel it may take: `FrameLeftOf` draws the camera back where that part is narrower.
    static constexpr float CarWidthShare = 0.44f;
    static constexpr float FreeWidthFill = 0.72f;

    /// Found on the same object when not set.
    Ref<OrbitFollow> orbitalFollow;
    float horizontalSpeed = 0.2f; // degrees per pixel
    float verticalSpeed = 0.12f;  // degrees per pixel
    bool invertHorizontal = false;
    bool invertVertical = false;
    /// How fast the turn after a release dies away; 0 or less stops it at once.
    float inertiaDamping = 8.0f; // 1/s
    /// The slow turn of an idle camera; 0 switches it off.
    float idleAutoRotateSpeed = 0.0f; // degrees per second
    float idleResumeDelay = 3.0f;     // s

    /// Flies to the side of the car that the direction names (in the car's space: +z its front, +x its right).
    void FocusOnCar(const Vec3& carLocalDirection, float pitchDegrees, float zoomScale, float duration, Ease ease,
                    float aimHeight = 0.0f);
    /// The same framing at once, without any damping for three frames; the aim height stays.
    void SnapOnCar(const Vec3& carLocalDirection, float pitchDegrees, float zoomScale);
    /// Keeps the heading.
    void FocusPitchZoom(float pitchDegrees, float zoomScale, float duration, float aimHeight = 0.0f);
    /// Back to the authored pitch, radius and aim, in the middle of the screen; keeps the heading.
    void FocusDefault(float duration);
    /// Slides the car sideways on the screen to that point (0..1 of its width; 0.5 is the middle) without turning the
    /// camera, so that it stands beside a panel. The orbit keeps its centre on the car.
    void FrameAt(float viewportX, float duration);
    /// Slides the car into the middle of the part of the screen left of `panel`, at `zoomScale` or as much further
    /// back as that part is too narrow for the car, with the aim height at rest; the pitch goes to `pitchDegrees` when
    /// one is given. A panel that leaves no part, or the whole screen, frames the car in the middle. The framing
    /// follows the panel while it slides in and when the window changes its size, until the camera is framed or zoomed
    /// otherwise.
    void FrameLeftOf(CanvasRect& panel, float zoomScale, float duration, std::optional<float> pitchDegrees = {});
    /// Slides the car into the middle of the part of the screen between `left` and `right` (pixels from the left
    /// edge), at `zoomScale` or as much further back as that part is too narrow for the car; heading, pitch and aim
    /// stay. A part that is empty or off the screen frames the car in the middle.
    void FrameBetween(float left, float right, float zoomScale, float duration);
    /// The radius dips by `strength` (0..1) of itself and springs back.
    void PlayKick(float strength, float duration);
    /// While a heading or pitch focus flies.
    bool IsFocusMoving() const { return _yawTween.IsActive() || _pitchTween.IsActive(); }
    /// Where the camera stands about the car, in degrees: for a screen that turns it to frame a part of the car and,
    /// once done, gives it back with `FocusHeading`. 0 without an orbit.
    float Heading() const;
    /// Turns the short way round to that heading; pitch, radius and aim stay.
    void FocusHeading(float heading, float duration);

private:
    void OnCreate() override;
    void OnFrame() override;

    Vec2 SampleGesture();
    bool IsPressOverUI(const Pointer& pointer) const;
    void ApplyHorizontal(float deltaDegrees);
    void ApplyVertical(float deltaDegrees);
    void ReleaseFocusZoom();
    void TweenYawToward(const Vec3& carLocalDirection, float duration, Ease ease);
    void TweenPitch(float pitchDegrees, float duration, Ease ease);
    void TweenZoom(float targetRadius, float duration, Ease ease);
    void TweenAimHeight(float offsetY, float duration, Ease ease);
    void TweenFrame(float viewportX, float duration);
    void FrameLeftOf(float panelLeft, float zoomScale, float duration);
    void FollowPanel();
    /// Shifts the lens so that the middle of what the car's body takes on the screen stands at `_frameX`.
    void ApplyFrame();
    /// How far right of the point that the camera turns about the body's middle stands, in viewports, and how much of
    /// the screen's width the body takes; nothing without a car.
    std::optional<Vec2> BodyOnScreen();
    void SetPositionDamping(const Vec3& damping);
    /// The turn about the world's up from the camera's side of the car to the direction's; nothing when either is
    /// close to vertical or there is no car.
    std::optional<float> YawToward(const Vec3& carLocalDirection) const;

    bool _dragging = false;
    float _horizontalVelocity = 0.0f; // degrees per second
    float _verticalVelocity = 0.0f;
    float _idleTimer = 0.0f;
    float _defaultPitch = 0.0f;
    float _defaultRadius = 0.0f;
    Vec3 _defaultTargetOffset;
    Vec3 _defaultPositionDamping;
    int _snapFramesRemaining = 0;
    /// The panel that the car stands beside, and the window's size and the panel's left edge when it was framed there.
    struct BesidePanel {
        Ref<CanvasRect> panel;
        float zoomScale = 1.0f;
        IVec2 screen{0};
        float left = 0.0f; // px
    };
    std::optional<BesidePanel> _besidePanel;
    /// Where the middle of the car stands on the screen, 0..1 of its width.
    float _frameX = 0.5f;
    /// Points of the car's outline in its own space, a few that stand outermost in each direction: the body's box on
    /// the screen is the box of these, at a small cost each frame.
    struct Outline {
        Ref<SceneObject> car;
        std::size_t pieces = 0;
        std::vector<Vec3> points;
    };
    Outline _outline;
    Tween _yawTween;
    Tween _pitchTween;
    Tween _zoomTween;
    Tween _aimTween;
    Tween _frameTween;
    Tween _kickTween;
};

} // namespace tolvane
