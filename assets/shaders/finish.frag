// Scales the scene to the screen and smooths its edges by blurring along them.
#include "frame.glsl"

uniform sampler2D uScene;

in vec2 vUv;
out vec4 oColor;

vec3 Scene(vec2 offset) {
    return texture(uScene, vUv + offset * uPixelSize).rgb;
}

void main() {
    // Three reads, each the mean of four texels, give the slope of the brightness.
    float base = Luma(Scene(vec2(-0.5, -0.5)));
    vec2 slope = vec2(Luma(Scene(vec2(0.5, -0.5))), Luma(Scene(vec2(-0.5, 0.5)))) - base;
    float steep = max(abs(slope.x), abs(slope.y)) + 1e-5;
    float shallow = min(abs(slope.x), abs(slope.y));

    // The nearer an edge is to level or upright, the longer its steps, and the further the blur has to reach.
    float reach = mix(1.5, 0.6, Saturate(1.5 * shallow / steep));
    vec2 along = vec2(-slope.y, slope.x) * (reach / steep);
    vec3 color = mix(Scene(vec2(0.0)), 0.5 * (Scene(along) + Scene(-along)), 0.75 * Saturate(steep * 40.0 - 0.6));

    vec2 fromCenter = vUv - 0.5;
    oColor = vec4(color * (1.0 - uVignette * dot(fromCenter, fromCenter)), 1.0);
}
