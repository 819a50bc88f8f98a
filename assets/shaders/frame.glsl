// What stays the same through one view of the scene. FrameUniforms.h holds the same layout.
// Light is linear and already multiplied by the exposure; "display" colours are ready for the screen.
layout(std140) uniform Frame {
    mat4 uViewProjection;
    mat4 uInverseViewProjection;
    vec3 uEye;            float uTime;
    vec3 uToSun;          float uBackface;
    vec3 uSunLight;       float uContrast;
    vec3 uSkyLight;       float uUndersideShade;
    vec3 uGroundLight;    float uVignette;
    vec3 uZenith;         float uFogStart;
    vec3 uHorizon;        float uFogRate;
    vec3 uFogAway;        float uMovingShadowScale; // display
    vec3 uFogTowards;     float uRoomParallax;      // display
    vec3 uRoomCenter;     float uShadowTexel;
    vec2 uSunHeading;     vec2 uShadowShear;
    vec2 uShadowCenter;   vec2 uMovingShadowCenter;
    vec2 uPixelSize;      float uMovingShadowTexel; float uFillLight;
    float uFarShadowTexel; float uSpare0; float uSpare1; float uSpare2;
};

// m, as in ShadowMaps.cpp: the static shadows are kept in two maps, a fine one near the camera and a coarse one that
// reaches as far as they are drawn.
const float NearShadowSpan = 224.0;
const float FarShadowSpan = 448.0;
const float ShadowCeiling = 400.0;    // m, the height at depth 0
const float ShadowDepthRange = 512.0; // m
const float ReflectionRange = 8.0;    // the light that a full texel of the reflection map stands for

float Saturate(float x) { return clamp(x, 0.0, 1.0); }
float Square(float x) { return x * x; }
float Luma(vec3 color) { return dot(color, vec3(0.3, 0.59, 0.11)); }

// A gamma of 2 stands in for sRGB, both ways, which costs one multiplication and one root.
vec3 ToLinear(vec3 color) { return color * color; }

vec3 ToDisplay(vec3 light) {
    vec3 rolledOff = min(light * inversesqrt(1.0 + 0.85 * light * light), 1.0);
    vec3 color = sqrt(max(rolledOff, 0.0));
    return color + uContrast * color * (1.0 - color) * (2.0 * color - 1.0);
}

vec3 FogColor(vec3 direction) {
    float towards = 0.5 + 0.5 * dot(direction.xz, uSunHeading);
    return mix(uFogAway, uFogTowards, towards * towards * towards);
}

float FogAmount(float range) {
    float x = Saturate((range - uFogStart) * uFogRate);
    return x * (1.5 - 0.5 * x * x);
}

// Both shadow maps lie flat on the plane y = 0. A point's place in them is where its shadow would fall on that plane,
// and its depth is its height.
vec3 ToShadowSpace(vec3 position) {
    return vec3(position.xz - position.y * uShadowShear, (ShadowCeiling - position.y) / ShadowDepthRange);
}

// The map of moving shadows spends most of its texels near its centre. Gives -1..1 inside the map.
vec2 WarpMovingShadow(vec2 ground) {
    vec2 offset = (ground - uMovingShadowCenter) * uMovingShadowScale;
    return offset / (0.35 + 0.65 * abs(offset));
}

// The reflection map holds all directions in one disc, with straight up at its centre.
vec2 ReflectionCoordinates(vec3 direction) {
    return 0.5 + direction.xz * inversesqrt(8.0 * direction.y + 8.001);
}
