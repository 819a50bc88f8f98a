#pragma once

#include "engine/math/Ray.h"
#include "engine/render/View.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace tolvane {

class Drawable;

/// Looks along its object's +Z and fills the screen. Of the enabled cameras only `Main` is drawn.
/// Screen points are pixels and viewport points 0..1, both from the bottom left; their z is metres ahead of the camera.
class Camera final : public Component {
public:
    float fieldOfView = 60.0f; // degrees, from bottom to top
    float nearClip = 0.2f;     // m
    float farClip = 1500.0f;   // m
    bool orthographic = false;
    float orthographicSize = 10.0f; // m, half the view's height
    /// Slides the picture across the screen, in viewports, without turning the camera: at x = -0.2 what it looks at
    /// stands a fifth of the width left of the middle. Framing beside a panel keeps the perspective of a centred shot.
    Vec2 lensShift{0.0f};
    int priority = 0;
    LayerMask layerMask = Layers::All;
    /// How far each layer is drawn; 0 means to the far clip.
    std::array<float, Layers::Count> layerDistances{};
    /// Measures those distances from the camera, not along its forward axis, so that turning changes nothing.
    bool sphericalLayerDistances = true;

    /// The enabled camera of the highest priority, and of equals the one enabled last. Null when there is none.
    static Camera* Main();

    View CurrentView() const;
    /// Whether layer, distance and frustum let this camera draw it in that view.
    bool Shows(const Drawable& drawable, const Bounds& bounds, const View& view) const;
    /// False only where this camera certainly draws nothing of that layer that lies within `radius` of `point`: the
    /// layer is masked, or lies beyond its distance as measured from the camera, or all of it lies behind the camera.
    /// Cheaper than `Shows`, for work that only something drawn needs, such as turning it to face the camera.
    bool MayShow(const Vec3& point, float radius, int layer) const;
    /// The same for all the enabled cameras, any of which may be the main one by the time the frame is drawn.
    static bool AnyMayShow(const Vec3& point, float radius, int layer);

    Vec3 WorldToViewport(const Vec3& point) const;
    Vec3 ViewportToWorld(const Vec3& point) const;
    Vec3 WorldToScreen(const Vec3& point) const;
    Vec3 ScreenToWorld(const Vec3& point) const;
    Ray ScreenRay(const Vec2& point) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    /// Half the width and height of the view at that depth.
    Vec2 HalfExtentAt(float depth) const;
};

} // namespace tolvane
