#pragma once

#include "engine/math/Math.h"

namespace tolvane {

struct Atmosphere;
class View;

/// The `Frame` block of assets/shaders/frame.glsl, member for member.
struct FrameUniforms {
    static constexpr unsigned Binding = 0;

    /// Also applies the global shader values.
    void SetAtmosphere(const Atmosphere& atmosphere, float farClip);
    void SetView(const View& view, IVec2 targetSize);

    /// Where the shadow of a point falls on the plane y = 0.
    Vec2 ShadowPlace(const Vec3& point) const { return Vec2(point.x, point.z) - point.y * shadowShear; }

    Mat4 viewProjection;
    Mat4 inverseViewProjection;
    Vec3 eye;
    float time = 0.0f;
    Vec3 toSun;
    float backface = 0.0f;
    Vec3 sunLight;
    float contrast = 0.0f;
    Vec3 skyLight;
    float undersideShade = 0.0f;
    Vec3 groundLight;
    float vignette = 0.0f;
    Vec3 zenith;
    float fogStart = 0.0f;
    Vec3 horizon;
    float fogRate = 0.0f;
    Vec3 fogAway;
    float movingShadowScale = 0.0f;
    Vec3 fogTowards;
    float roomParallax = 0.0f;
    Vec3 roomCenter;
    float shadowTexel = 0.0f;
    Vec2 sunHeading;
    Vec2 shadowShear;
    Vec2 shadowCenter;
    Vec2 movingShadowCenter;
    Vec2 pixelSize;
    float movingShadowTexel = 0.0f;
    float fillLight = 0.0f;
    float farShadowTexel = 0.0f;
    float spare[3] = {};
};

static_assert(sizeof(FrameUniforms) == 22 * sizeof(Vec4));

} // namespace tolvane
