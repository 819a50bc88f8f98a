/*
 * Steers an orbit camera around the car in the garage, by the pointer or by eased presets, and
 * places the car sideways on the screen through the lens shift. A frame restores the damping after
 * a snap, follows a moved panel, turns the drag or its inertia into axis changes and last writes
 * the shift. The eased presets start tweens that write the orbit's axes, radius and aim height, or
 * `_frameX`, which `ApplyFrame` reads. Zoom and aim are measured from values that `OnCreate`
 * stores, so it has to run first.
 */
#include "garage/garage/GarageOrbitCameraController.h"

#include "engine/camera/OrbitFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/canvas/CanvasInput.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/CanvasTree.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "garage/garage/GarageManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"

#include <cmath>

namespace tolvane {
namespace {

// The floor under every zoom scale: it keeps the orbit's radius above 0 for a scale of 0 or less,
// and keeps the division in `FrameBetween` finite.
constexpr float MinZoomScale = 0.05f;
// Counted down at the start of `OnFrame`, so the damping returns in the third one after a snap.
constexpr int SnapFrames = 3;
constexpr float ReleaseZoomSeconds = 0.5f;
constexpr float FollowSeconds = 0.25f; // to follow a panel when the window changes its size
/// The directions along which the car's outline keeps its outermost point.
constexpr int OutlineDirections = 64;
/// The share of the screen's width from which a car seen whole stands with its body's middle on the frame, and the one
/// at which a car seen close stands with the point it turns about there; between the two, part of the way.
constexpr float WholeCarShare = 0.8f;
// Has to stay above `WholeCarShare`, since `ApplyFrame` divides by the difference of the two.
constexpr float CloseCarShare = 1.0f;
/// Below this (m, squared on the level) a direction has no heading.
constexpr float MinLevelLengthSquared = 0.001f;

/// The heading of a level vector, in degrees; it grows as the orbit's horizontal value does.
float HeadingOf(const Vec3& v) {
    // +z gives 0, +x gives 90 and -x gives -90. The jump at 180 does no harm, because headings are
    // compared through `math::DeltaAngle`.
    return glm::degrees(std::atan2(v.x, v.z));
}

float LevelLengthSquared(const Vec3& v) {
    return v.x * v.x + v.z * v.z;
}

} // namespace

// Reads the authored pose once, before a preset can change it. Later zooms multiply this radius
// instead of the current one, so repeated presets don't add up.
void GarageOrbitCameraController::OnCreate() {
    SingletonComponent::OnCreate();
    if (!orbitalFollow) {
        orbitalFollow = Object().GetComponent<OrbitFollow>();
    }
    if (!orbitalFollow) {
        Log::Error("[GarageOrbitCameraController] No OrbitFollow assigned or found on '{}'. Orbit input disabled.",
                   Name());
        SetEnabled(false);
        return;
    }
    _defaultPitch = orbitalFollow->vertical.value;
    _defaultRadius = orbitalFollow->radius;
    _defaultTargetOffset = orbitalFollow->targetOffset;
    _defaultPositionDamping = orbitalFollow->positionDamping;
}

// The order matters: the panel is followed before the gesture is sampled, so a press in the same
// frame can still replace the zoom that the panel asked for, and the lens shift comes last so that
// it uses the newest `_frameX`.
void GarageOrbitCameraController::OnFrame() {
    if (!orbitalFollow) {
        return;
    }
    if (_snapFramesRemaining > 0 && --_snapFramesRemaining == 0) {
        SetPositionDamping(_defaultPositionDamping);
    }
    FollowPanel();
    const float dt = Time::Delta();
    const Vec2 drag = SampleGesture();
    float h = 0.0f;
    float v = 0.0f;
    if (_dragging) {
        _idleTimer = 0.0f;
        h = drag.x * horizontalSpeed * (invertHorizontal ? -1.0f : 1.0f);
        v = drag.y * verticalSpeed * (invertVertical ? -1.0f : 1.0f);
        // Remembered for the coasting after the release. 10 px at 0.2 degrees per pixel turn 2
        // degrees, which in a frame of 0.02 s is 100 degrees per second. A pointer held still
        // writes 0 here, so letting go after a pause doesn't coast.
        _horizontalVelocity = dt > 0.0f ? h / dt : 0.0f;
        _verticalVelocity = dt > 0.0f ? v / dt : 0.0f;
    } else {
        // The exponential makes the coasting independent of the frame rate: with a damping of 8, a
        // frame of 0.02 s keeps about 85% of the speed, and two such frames keep as much as one of
        // 0.04 s.
        const float decay = inertiaDamping > 0.0f ? std::exp(-inertiaDamping * dt) : 0.0f;
        _horizontalVelocity *= decay;
        _verticalVelocity *= decay;
        for (float* velocity : {&_horizontalVelocity, &_verticalVelocity}) {
            // The decay alone would never reach 0, and the idle turn below waits for exactly 0 on
            // both axes.
            if (std::abs(*velocity) < VelocityEpsilon) {
                *velocity = 0.0f;
            }
        }
        h = dt * _horizontalVelocity;
        v = dt * _verticalVelocity;
        // The idle time only grows once the coasting has ended and no heading or pitch focus
        // flies; otherwise the slow turn would write the same axis as the heading tween.
        if (_horizontalVelocity == 0.0f && _verticalVelocity == 0.0f && idleAutoRotateSpeed != 0.0f &&
            !IsFocusMoving()) {
            _idleTimer += dt;
            if (_idleTimer >= idleResumeDelay) {
                h += dt * idleAutoRotateSpeed;
            }
        }
    }
    if (h != 0.0f) {
        ApplyHorizontal(h);
    }
    if (v != 0.0f) {
        ApplyVertical(v);
    }
    ApplyFrame();
}

// Runs every frame and not only when `_frameX` changes, because turning or zooming also changes
// how far the body stands from the point that the camera turns about.
void GarageOrbitCameraController::ApplyFrame() {
    VirtualCamera* const shot = Object().GetComponent<VirtualCamera>();
    if (!shot) {
        return;
    }
    // A car seen from a corner has its nearer end drawn larger: the point that the camera turns about is not the
    // middle of what the eye sees, and the body stands that much aside of the frame unless the lens makes up for it.
    float aside = 0.0f;
    if (const std::optional<Vec2> body = BodyOnScreen()) {
        // The correction fades out as the car fills the screen. A body that takes 0.9 of the width
        // gets half of it: standing 0.04 to the right, it counts as 0.02 aside, and with `_frameX`
        // at 0.75 the shift becomes 0.75 - 0.5 - 0.02 = 0.23. At a share of 1 or more nothing is
        // corrected.
        aside = body->x * math::Clamp((CloseCarShare - body->y) / (CloseCarShare - WholeCarShare), 0.0f, 1.0f);
    }
    shot->lensShift.x = _frameX - 0.5f - aside;
}

// Works in two stages: a costly one that picks the outermost vertices of the car, kept in
// `_outline`, and a cheap one that projects just those points each frame. Without a car, a main
// camera or a usable outline it gives nothing, and `ApplyFrame` then centres the point of the
// orbit instead.
std::optional<Vec2> GarageOrbitCameraController::BodyOnScreen() {
    const Ref<MainVehicleBehaviour> vehicle =
        GarageManager::Exists() ? GarageManager::Instance()->CurrentVehicleBehaviour() : Ref<MainVehicleBehaviour>();
    const Camera* camera = Camera::Main();
    if (!vehicle || !camera || !orbitalFollow) {
        return std::nullopt;
    }
    SceneObject& car = vehicle->Object();
    const std::vector<MeshRenderer*> pieces = car.GetComponentsInChildren<MeshRenderer>();
    // Building the outline tests each vertex against all 64 directions, so it is redone only for
    // another car or when the number of renderers changes. The points are in the car's space, so
    // moving or turning the car doesn't outdate them.
    if (_outline.car.Get() != &car || _outline.pieces != pieces.size()) {
        _outline = {Ref<SceneObject>(&car), pieces.size(), {}};
        std::array<std::pair<float, Vec3>, OutlineDirections> outermost;
        outermost.fill({-math::Infinity, math::Zero});
        for (const MeshRenderer* piece : pieces) {
            // The flat shadow under the car is not the car.
            if (!piece->mesh || piece->WorldBounds().Size().y < 0.05f) {
                continue;
            }
            const Transform& place = piece->Object().GetTransform();
            for (const Vec3& vertex : piece->mesh->positions) {
                // From the piece's space through the world into the car's, so that vertices of
                // different pieces can be compared.
                const Vec3 point = car.GetTransform().InverseTransformPoint(place.TransformPoint(vertex));
                for (int index = 0; index < OutlineDirections; ++index) {
                    // Spread evenly over the sphere, on a spiral.
                    const float y = 1.0f - 2.0f * (static_cast<float>(index) + 0.5f) / OutlineDirections;
                    const float turn = static_cast<float>(index) * 2.39996323f;
                    const float ring = std::sqrt(1.0f - y * y);
                    // How far the vertex lies along this direction from the car's origin. The
                    // largest reach wins, and on a tie the earlier vertex stays.
                    const float reach = glm::dot(point, Vec3(ring * std::cos(turn), y, ring * std::sin(turn)));
                    if (reach > outermost[index].first) {
                        outermost[index] = {reach, point};
                    }
                }
            }
        }
        for (const auto& [reach, point] : outermost) {
            // A direction still at minus infinity met no vertex, and its zero point must not count
            // as part of the car. One vertex may win several directions and be listed more than
            // once, which doesn't change the smallest and largest x below.
            if (reach > -math::Infinity) {
                _outline.points.push_back(point);
            }
        }
    }
    if (_outline.points.empty()) {
        return std::nullopt;
    }
    float low = math::Infinity;
    float high = -math::Infinity;
    for (const Vec3& point : _outline.points) {
        const Vec3 seen = camera->WorldToViewport(car.GetTransform().TransformPoint(point));
        // One point at or behind the camera's plane is enough to give up, since its projected x
        // would say nothing about where the body stands.
        if (seen.z <= 0.0f) {
            return std::nullopt; // the camera is inside it or behind it
        }
        low = std::min(low, seen.x);
        high = std::max(high, seen.x);
    }
    // The lens's own shift moves the whole picture, the body with it.
    return Vec2(0.5f * (low + high) - 0.5f - camera->lensShift.x, high - low);
}

// Whether a gesture may turn the camera is decided once, at the press, and `_dragging` holds the
// answer until the next press or release. The release itself returns no movement, so the speed of
// the last dragged frame is left for the coasting.
Vec2 GarageOrbitCameraController::SampleGesture() {
    const Pointer& pointer = Input::PrimaryPointer();
    if (pointer.pressed) {
        // A gesture that starts on the UI never turns the camera, even once it leaves the UI.
        _dragging = !IsPressOverUI(pointer);
        if (_dragging) {
            // Both tweens write the axes that the drag is about to change and would pull the
            // camera back to their own path.
            _yawTween.Kill();
            _pitchTween.Kill();
            ReleaseFocusZoom();
        }
    }
    if (pointer.released) {
        _dragging = false;
        return {};
    }
    return _dragging && pointer.down ? pointer.delta : Vec2(0.0f);
}

bool GarageOrbitCameraController::IsPressOverUI(const Pointer& pointer) const {
    return CanvasInput::IsPointerOverUi(pointer.id);
}

// Frames the car anew when the panel's left edge has moved by more than a pixel or the window has
// another size. The edge is compared with the one stored at the last framing, so slow slides add
// up until they pass the pixel.
void GarageOrbitCameraController::FollowPanel() {
    // A panel that is still sliding in, or a new size of the window, moves the part of the screen beside it.
    const bool isMoved = _besidePanel && _besidePanel->panel &&
                         std::abs(_besidePanel->panel->ScreenRect().Min().x - _besidePanel->left) > 1.0f;
    if (!_besidePanel || (_besidePanel->screen == Screen::Size() && !isMoved)) {
        return;
    }
    // Taken out before framing, as a copy, because `FrameLeftOf` clears and rewrites the member
    // while the copy is still in use. If the panel is gone, the following ends here.
    const BesidePanel beside = *std::exchange(_besidePanel, std::nullopt);
    if (beside.panel) {
        CanvasTree::Update(); // the panel's place on the new screen
        // Passes on the scale that was asked for at first, not the drawn-back one, so the car
        // comes closer again when the free part grows. Without a pitch, the current one stays.
        FrameLeftOf(*beside.panel, beside.zoomScale, FollowSeconds);
    }
}

void GarageOrbitCameraController::ApplyHorizontal(float deltaDegrees) {
    CameraAxis& axis = orbitalFollow->horizontal;
    axis.value = axis.Limit(axis.value + deltaDegrees);
}

void GarageOrbitCameraController::ApplyVertical(float deltaDegrees) {
    CameraAxis& axis = orbitalFollow->vertical;
    axis.value = axis.Limit(axis.value + deltaDegrees);
}

// Lets go of a close-up as the user takes over. Differences up to 0.01 start no tween, so a press
// at the authored zoom leaves the following of a panel alive, which `TweenZoom` would end.
// `_frameX` isn't touched: the car stays beside its panel.
void GarageOrbitCameraController::ReleaseFocusZoom() {
    if (std::abs(orbitalFollow->radius - _defaultRadius) > 0.01f) {
        TweenZoom(_defaultRadius, ReleaseZoomSeconds, Ease::OutCubic);
    }
    if (std::abs(orbitalFollow->targetOffset.y - _defaultTargetOffset.y) > 0.01f) {
        TweenAimHeight(0.0f, ReleaseZoomSeconds, Ease::OutCubic);
    }
}

// Measures where the camera really stands around the car instead of reading the orbit's axis, so
// the result is a turn to add to the axis and not a heading to set. From a heading of 170 to one
// of -170 it is +20.
std::optional<float> GarageOrbitCameraController::YawToward(const Vec3& carLocalDirection) const {
    const Ref<GarageManager> garage = GarageManager::Instance();
    const Ref<MainVehicleBehaviour> car = garage ? garage->CurrentVehicleBehaviour() : Ref<MainVehicleBehaviour>();
    if (!car) {
        return std::nullopt;
    }
    const Transform& carTransform = car->GetTransform();
    const Vec3 wanted = carTransform.TransformDirection(carLocalDirection);
    const Vec3 current = GetTransform().Position() - carTransform.Position();
    if (LevelLengthSquared(wanted) < MinLevelLengthSquared || LevelLengthSquared(current) < MinLevelLengthSquared) {
        return std::nullopt;
    }
    return math::DeltaAngle(HeadingOf(current), HeadingOf(wanted));
}

// When no turn can be found, a heading tween that already runs goes on.
void GarageOrbitCameraController::TweenYawToward(const Vec3& carLocalDirection, float duration, Ease ease) {
    const std::optional<float> turn = YawToward(carLocalDirection);
    if (!turn) {
        return;
    }
    _yawTween.Kill();
    CameraAxis& axis = orbitalFollow->horizontal;
    // The end isn't put through `Limit`: from 170 with a turn of 20 the tween runs to 190. An end
    // wrapped to -170 would send the camera the long way round.
    _yawTween = Tween::Between(axis.value, axis.value + *turn, duration, [&axis](float value) { axis.value = value; })
                    .Eased(ease)
                    .On(*orbitalFollow)
                    .OwnedBy(Object());
    _idleTimer = 0.0f;
}

void GarageOrbitCameraController::TweenPitch(float pitchDegrees, float duration, Ease ease) {
    _pitchTween.Kill();
    CameraAxis& axis = orbitalFollow->vertical;
    _pitchTween = Tween::To([&axis] { return axis.value; }, [&axis](float value) { axis.value = value; },
                            axis.Limit(pitchDegrees), duration)
                      .Eased(ease)
                      .On(*orbitalFollow)
                      .OwnedBy(Object());
}

void GarageOrbitCameraController::TweenZoom(float targetRadius, float duration, Ease ease) {
    // Any new zoom ends the following of a panel; `FrameLeftOf` therefore stores its panel only
    // after zooming.
    _besidePanel.reset();
    _zoomTween.Kill();
    // The radius first returns to where the kick started.
    _kickTween.Complete();
    _kickTween.Kill();
    OrbitFollow& orbit = *orbitalFollow;
    _zoomTween = Tween::To([&orbit] { return orbit.radius; }, [&orbit](float value) { orbit.radius = value; },
                           targetRadius, duration)
                     .Eased(ease)
                     .On(orbit)
                     .OwnedBy(Object());
}

void GarageOrbitCameraController::TweenAimHeight(float offsetY, float duration, Ease ease) {
    _aimTween.Kill();
    OrbitFollow& orbit = *orbitalFollow;
    _aimTween =
        Tween::To([&orbit] { return orbit.targetOffset.y; }, [&orbit](float value) { orbit.targetOffset.y = value; },
                  _defaultTargetOffset.y + offsetY, duration)
            .Eased(ease)
            .On(orbit)
            .OwnedBy(Object());
}

// Eases `_frameX` only; `ApplyFrame` turns it into a lens shift. Like a zoom, it ends the
// following of a panel, even when there is no shot to move.
void GarageOrbitCameraController::TweenFrame(float viewportX, float duration) {
    _besidePanel.reset();
    _frameTween.Kill();
    VirtualCamera* const shot = Object().GetComponent<VirtualCamera>();
    if (!shot) {
        return;
    }
    _frameTween = Tween::To([this] { return _frameX; }, [this](float value) { _frameX = value; },
                            math::Clamp(viewportX, 0.0f, 1.0f), duration)
                      .Eased(Ease::InOutCubic)
                      .On(*this)
                      .OwnedBy(Object());
}

void GarageOrbitCameraController::SetPositionDamping(const Vec3& damping) {
    orbitalFollow->positionDamping = damping;
}

// The null check here covers the four helpers below, which use the orbit without checking it.
// Where the car stands across the screen isn't changed.
void GarageOrbitCameraController::FocusOnCar(const Vec3& carLocalDirection, float pitchDegrees, float zoomScale,
                                             float duration, Ease ease, float aimHeight) {
    if (!orbitalFollow) {
        return;
    }
    TweenYawToward(carLocalDirection, duration, ease);
    TweenPitch(pitchDegrees, duration, ease);
    TweenZoom(std::max(zoomScale, MinZoomScale) * _defaultRadius, duration, ease);
    TweenAimHeight(aimHeight, duration, ease);
}

void GarageOrbitCameraController::SnapOnCar(const Vec3& carLocalDirection, float pitchDegrees, float zoomScale) {
    if (!orbitalFollow) {
        return;
    }
    // Tweens still running would overwrite the values set below. The kick is killed without
    // completing it, because the radius is replaced anyway.
    _yawTween.Kill();
    _pitchTween.Kill();
    _zoomTween.Kill();
    _kickTween.Kill();
    OrbitFollow& orbit = *orbitalFollow;
    if (const std::optional<float> turn = YawToward(carLocalDirection)) {
        orbit.horizontal.value += *turn;
    }
    orbit.vertical.value = orbit.vertical.Limit(pitchDegrees);
    // A second snap before the end restarts the count. The damping restored later is the one
    // stored in `OnCreate`, so the zero set here can't become the lasting value.
    _snapFramesRemaining = SnapFrames;
    orbit.radius = std::max(zoomScale, MinZoomScale) * _defaultRadius;
    // The camera jumps instead of gliding until the countdown of OnFrame brings the damping back.
    SetPositionDamping(math::Zero);
    _idleTimer = 0.0f;
}

void GarageOrbitCameraController::FocusPitchZoom(float pitchDegrees, float zoomScale, float duration, float aimHeight) {
    if (!orbitalFollow) {
        return;
    }
    TweenPitch(pitchDegrees, duration, Ease::InOutCubic);
    TweenZoom(std::max(zoomScale, MinZoomScale) * _defaultRadius, duration, Ease::InOutCubic);
    TweenAimHeight(aimHeight, duration, Ease::InOutCubic);
}

void GarageOrbitCameraController::FocusDefault(float duration) {
    if (!orbitalFollow) {
        return;
    }
    TweenPitch(_defaultPitch, duration, Ease::InOutCubic);
    TweenZoom(_defaultRadius, duration, Ease::InOutCubic);
    TweenAimHeight(0.0f, duration, Ease::InOutCubic);
    TweenFrame(0.5f, duration);
}

float GarageOrbitCameraController::Heading() const {
    return orbitalFollow ? orbitalFollow->horizontal.value : 0.0f;
}

void GarageOrbitCameraController::FocusHeading(float heading, float duration) {
    if (!orbitalFollow) {
        return;
    }
    _yawTween.Kill();
    CameraAxis& axis = orbitalFollow->horizontal;
    // From 350 to a heading of 10 this gives 370: 20 degrees forward rather than 340 back.
    const float to = axis.value + math::DeltaAngle(axis.value, heading);
    _yawTween = Tween::Between(axis.value, to, duration, [&axis](float value) { axis.value = value; })
                    .Eased(Ease::InOutCubic)
                    .On(*orbitalFollow)
                    .OwnedBy(Object());
    _idleTimer = 0.0f;
}

void GarageOrbitCameraController::FrameAt(float viewportX, float duration) {
    if (orbitalFollow) {
        TweenFrame(viewportX, duration);
    }
}

void GarageOrbitCameraController::FrameLeftOf(CanvasRect& panel, float zoomScale, float duration,
                                              std::optional<float> pitchDegrees) {
    if (!orbitalFollow) {
        return;
    }
    if (pitchDegrees) {
        TweenPitch(*pitchDegrees, duration, Ease::InOutCubic);
    }
    FrameLeftOf(panel.ScreenRect().Min().x, zoomScale, duration);
    // Has to come last: the zoom and the frame tween started by the line above both clear
    // `_besidePanel`.
    _besidePanel = BesidePanel{panel, zoomScale, Screen::Size(), panel.ScreenRect().Min().x};
}

void GarageOrbitCameraController::FrameLeftOf(float panelLeft, float zoomScale, float duration) {
    FrameBetween(0.0f, panelLeft, zoomScale, duration);
    TweenAimHeight(0.0f, duration, Ease::InOutCubic);
}

// Finds the smallest draw-back at which the car fits the free part, then aims at that part's
// middle. On a 16:9 screen with the right half covered, a scale of 1 has the car take 0.44 of the
// width where 0.72 * 0.5 = 0.36 is allowed, so the radius grows by 1.22 and `_frameX` goes to
// 0.25.
void GarageOrbitCameraController::FrameBetween(float left, float right, float zoomScale, float duration) {
    if (!orbitalFollow) {
        return;
    }
    const float width = static_cast<float>(Screen::Width());
    left = math::Clamp(left, 0.0f, width);
    right = math::Clamp(right, 0.0f, width);
    // Also catches edges in the wrong order and a part that clamping has squeezed to nothing, so
    // the share below isn't 0.
    if (right - left < 1.0f || (left == 0.0f && right == width)) {
        left = 0.0f;
        right = width;
    }
    const float freeShare = (right - left) / width;
    // A narrower screen shows less of the world beside the car, so the car takes more of it.
    const float carShare = CarWidthShare / std::max(zoomScale, MinZoomScale) * (16.0f / 9.0f) / Screen::Aspect();
    // The lower bound of 1 means that a wide part never brings the camera closer than `zoomScale`
    // asks.
    const float zoom = zoomScale * std::max(1.0f, carShare / (FreeWidthFill * freeShare));
    TweenZoom(std::max(zoom, MinZoomScale) * _defaultRadius, duration, Ease::InOutCubic);
    TweenFrame(0.5f * (left + right) / width, duration);
}

// Needs a settled radius to return to, so a running zoom jumps to its end and a running kick to
// its rest first. Otherwise a radius caught in mid-flight would become the new resting one.
void GarageOrbitCameraController::PlayKick(float strength, float duration) {
    if (!orbitalFollow) {
        return;
    }
    if (_zoomTween.IsActive()) {
        _zoomTween.Complete();
    }
    _kickTween.Complete();
    _kickTween.Kill();
    OrbitFollow& orbit = *orbitalFollow;
    const float rest = orbit.radius;
    const float dip = rest * (1.0f - math::Clamp(strength, 0.0f, 1.0f));
    const auto setRadius = [&orbit](float value) { orbit.radius = value; };
    // With a radius of 6, a strength of 0.1 and 0.4 s, the radius falls to 5.4 in 0.1 s and
    // returns in 0.3 s; `OutBack` swings a little past 6 before it settles.
    _kickTween = TweenSequence()
                     .Then(Tween::Between(rest, dip, 0.25f * duration, setRadius).Eased(Ease::OutQuad))
                     .Then(Tween::Between(dip, rest, 0.75f * duration, setRadius).Eased(Ease::OutBack))
                     .On(orbit)
                     .OwnedBy(Object());
}

} // namespace tolvane
