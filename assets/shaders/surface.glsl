// What the surface shaders share.
#include "frame.glsl"
#include "material.glsl"

uniform sampler2D uBaseMap;
uniform sampler2D uReflectionMap;
uniform sampler2DShadow uStaticShadowMap;
uniform sampler2DShadow uFarShadowMap;
uniform sampler2DShadow uMovingShadowMap;

in vec3 vFromEye;
in vec2 vUv;
in vec3 vShadow;
in vec3 vShade;
in vec3 vSun;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLocal;

out vec4 oColor;

vec4 BaseMap() {
#ifdef TEXTURED
    return texture(uBaseMap, vUv);
#else
    return vec4(1.0);
#endif
}

void CutOut(float alpha) {
#ifdef CUTOUT
    if (alpha < CUTOFF) {
        discard;
    }
#endif
}

// 1 in the sun, 0 in the shade. Each pixel of a 2x2 block reads the maps at an offset of its own, and the derivatives
// then share the four results: a soft edge for the price of one read.
float Sunlight() {
#if defined(STATIC_SHADOWS) || defined(MOVING_SHADOWS)
    vec2 corner = fract(floor(gl_FragCoord.xy) * 0.5) * 2.0 - 0.5;
    float nearness = Saturate(2.0 - length(vFromEye) * 0.03); // far away the edge is within one pixel anyway
    vec2 offset = (corner * 1.3 + vec2(corner.y, -corner.x) * 0.6) * nearness; // texels
    float lit = 1.0;
#ifdef STATIC_SHADOWS
    vec2 fromCenter = abs(vShadow.xy - uShadowCenter);
    float away = max(fromCenter.x, fromCenter.y);
    float beyond = Saturate((away - 170.0) * 0.025);
    // The fine map's outermost tiles may still be on their way in; from 70 m on, the coarse one takes over.
    float toFar = Saturate((away - 70.0) * 0.07);
    float fine = texture(uStaticShadowMap, vec3((vShadow.xy + offset * uShadowTexel) / NearShadowSpan, vShadow.z));
    float coarse = texture(uFarShadowMap, vec3((vShadow.xy + offset * uFarShadowTexel) / FarShadowSpan, vShadow.z));
    lit = max(mix(fine, coarse, toFar), beyond);
#endif
#ifdef MOVING_SHADOWS
    vec2 place = WarpMovingShadow(vShadow.xy);
    float atRim = Saturate(max(abs(place.x), abs(place.y)) * 10.0 - 9.0);
    lit *= max(texture(uMovingShadowMap, vec3(0.5 + 0.5 * place + offset * uMovingShadowTexel, vShadow.z)), atRim);
#endif
    lit -= dFdx(lit) * corner.x * nearness;
    return Saturate(lit - dFdy(lit) * corner.y * nearness);
#else
    return 1.0;
#endif
}

vec3 ViewDirection() {
    return vFromEye * inversesqrt(dot(vFromEye, vFromEye));
}

float Fresnel(float facing) {
    return Square(Square(1.0 - facing));
}

// A highlight that falls off like pow(cosine, sharpness), with a longer tail and no power function.
float Highlight(float cosine, float sharpness) {
    return Square(1.0 / (1.0 + 0.7 * sharpness * (1.0 - min(cosine, 1.0))));
}

// The surroundings without any detail.
vec3 SoftReflection(vec3 direction) {
    vec3 sky = mix(uZenith, uHorizon, Square(1.0 - Saturate(direction.y)));
    return mix(uGroundLight * 0.6, sky, Saturate(0.5 + 4.0 * direction.y));
}

vec3 Reflection(vec3 direction, float blur) {
    // A room's lamps are near, so they slide over a flat panel as well as over a curved one.
    direction = normalize(direction + (vFromEye + uEye - uRoomCenter) * uRoomParallax);
    return ToLinear(texture(uReflectionMap, ReflectionCoordinates(direction), blur).rgb) * ReflectionRange;
}

vec3 Fogged(vec3 color) {
    return mix(color, FogColor(ViewDirection()), FogAmount(length(vFromEye)));
}

// Blending takes premultiplied colours, so that one blend function serves both covering and adding.
void Finish(vec3 color, float alpha) {
#ifdef BLENDED
    vec3 fog = FogColor(ViewDirection()) * COVERAGE;
    oColor = vec4(mix(color, fog, FogAmount(length(vFromEye))), COVERAGE) * alpha;
#else
    oColor = vec4(Fogged(color), 1.0);
#endif
}
