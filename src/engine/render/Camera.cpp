/*
 * Turns a camera's settings into a projection, visibility tests and conversions between world,
 * viewport and screen. HalfExtentAt underlies both the projection and the conversions. Shows
 * judges a drawable's bounds against a view that the caller passes in, while MayShow is a rougher
 * test of a sphere that needs no view. Enabled cameras stand in ActiveSet, which Main and
 * AnyMayShow search.
 */
#include "engine/render/Camera.h"

#include "engine/render/ActiveSet.h"
#include "engine/render/Drawable.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace tolvane {

Camera* Camera::Main() {
    Camera* main = nullptr;
    for (Camera* camera : ActiveSet<Camera>::All()) {
        // Among equal priorities the camera enabled last wins, as the set keeps that order.
        main = !main || camera->priority >= main->priority ? camera : main;
    }
    return main;
}

Vec2 Camera::HalfExtentAt(float depth) const {
    // At 60 degrees and a depth of 10 the half height is about 5.77. The clamp keeps the tangent
    // finite and above zero.
    const float slope = std::tan(math::Clamp(fieldOfView, 1.0f, 170.0f) * 0.5f * math::DegToRad);
    return Vec2(Screen::Aspect(), 1.0f) * (orthographic ? orthographicSize : slope * depth);
}

View Camera::CurrentView() const {
    const Vec2 half = HalfExtentAt(nearClip);
    const Vec2 slide = 2.0f * lensShift * half;
    const auto project = orthographic ? glm::orthoLH_NO<float> : glm::frustumLH_NO<float>;
    return {GetTransform().GetPose(),
            project(slide.x - half.x, slide.x + half.x, slide.y - half.y, slide.y + half.y, nearClip, farClip)};
}

bool Camera::Shows(const Drawable& drawable, const Bounds& bounds, const View& view) const {
    if (!view.Sees(bounds)) {
        return false;
    }
    const int layer = drawable.Object().Layer();
    if (!Layers::Contains(layerMask, layer)) {
        return false;
    }
    const float distance = view.DistanceTo(bounds);
    if (drawable.drawDistance > 0.0f && distance > drawable.drawDistance) {
        return false;
    }
    // With a limit of 90, bounds at depth 80 but distance 100 pass by depth and fail spherically.
    const float limit = layerDistances[layer];
    return limit <= 0.0f || (sphericalLayerDistances ? distance : view.DepthOf(bounds)) <= limit;
}

bool Camera::MayShow(const Vec3& point, float radius, int layer) const {
    if (!Layers::Contains(layerMask, layer)) {
        return false;
    }
    const Mat4& eye = GetTransform().Matrix();
    const Vec3 offset = point - Vec3(eye[3]);
    const Vec3 ahead(eye[2]); // as long as the camera's scale
    // The axis carries the camera's scale into the dot product, so the right side is scaled to
    // match. At scale 1, near clip 0.3 and radius 1, a centre 0.5 behind the eye still passes, as
    // -0.5 is not below -0.7.
    if (glm::dot(offset, ahead) < (nearClip - radius) * glm::length(ahead)) {
        return false; // behind the near plane, however wide the view
    }
    // Along the forward axis the depth is never more than the distance, so only a spherical limit rules it out.
    const float limit = layerDistances[layer];
    return limit <= 0.0f || !sphericalLayerDistances || glm::length(offset) - radius <= limit;
}

bool Camera::AnyMayShow(const Vec3& point, float radius, int layer) {
    return std::ranges::any_of(ActiveSet<Camera>::All(),
                               [&](const Camera* camera) { return camera->MayShow(point, radius, layer); });
}

Vec3 Camera::WorldToViewport(const Vec3& point) const {
    const Vec3 local = GetTransform().GetPose().InverseTransformPoint(point);
    const Vec2 half = HalfExtentAt(local.z);
    // In perspective the half extent is zero at the eye's own depth, and the guard avoids dividing
    // by it.
    return {half.y == 0.0f ? Vec2() : Vec2(local) / half * 0.5f + 0.5f + lensShift, local.z};
}

Vec3 Camera::ViewportToWorld(const Vec3& point) const {
    return GetTransform().GetPose().TransformPoint(
        {((Vec2(point) - lensShift) * 2.0f - 1.0f) * HalfExtentAt(point.z), point.z});
}

Vec3 Camera::WorldToScreen(const Vec3& point) const {
    return WorldToViewport(point) * Vec3(Screen::Size(), 1.0f);
}

Vec3 Camera::ScreenToWorld(const Vec3& point) const {
    return ViewportToWorld(point / Vec3(Screen::Size(), 1.0f));
}

// Taking the direction from two unprojected points serves both projections: orthographic rays come
// out parallel, each starting from its own point on the near plane.
Ray Camera::ScreenRay(const Vec2& point) const {
    const Vec3 near = ScreenToWorld({point, nearClip});
    return {near, math::Normalized(ScreenToWorld({point, farClip}) - near)};
}

void Camera::OnEnable() {
    ActiveSet<Camera>::Add(*this);
}

void Camera::OnDisable() {
    ActiveSet<Camera>::Remove(*this);
}

} // namespace tolvane
