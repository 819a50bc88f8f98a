// Scales the scene to the screen and smooths its edges by blurring along them.
#include "frame.glsl"

uniform sampler2D uScene;


in vec2 vUv;
out vec4 oColor;



void main() {
    // Three taps, each the mean of four texels, give the slope of the brightness.
    vec3 a = texture(uScene, vUv + uPixelSize * vec2(-0.5, -0.5)).rgb;
    vec3 b = texture(uScene, vUv + uPixelSize * vec2(0.5, -0.5)).rgb;
    vec3 c = texture(uScene, vUv + uPixelSize * vec2(-0.5, 0.5)).rgb;
    vec2 slope = vec2(Luma(b), Luma(c)) - Luma(a);
    vec2 along = vec2(-slope.y, slope.x);
    float steepness = max(abs(slope.x), abs(slope.y));
    along *= clamp(steepness * 30.0 - 0.5, 0.0, 1.0) * 0.7 / (steepness + 1e-5);

    vec3 color = 0.5 * (texture(uScene, vUv + along * uPixelSize).rgb + texture(uScene, vUv - along * uPixelSize).rgb);
    vec2 fromCenter = vUv - 0.5;
    oColor = vec4(color * (1.0 - uVignette * dot(fromCenter, fromCenter)), 1.0);
}
