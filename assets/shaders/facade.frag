#include "surface.glsl"

void main() {
    vec4 texel = BaseMap();
    vec3 pattern = ToLinear(texel.rgb);
    float sun = Sunlight();
    vec3 wall = pattern * (vShade + vSun * sun);

    vec3 view = ViewDirection();
    float facing = -dot(vNormal, view);
    vec3 mirrored = view + 2.0 * facing * vNormal;
    vec3 sky = SoftReflection(mirrored) + uSunLight * (Highlight(dot(mirrored, uToSun), 30.0) * sun);
    vec3 glass = pattern * (0.55 * uSkyLight + 0.1 * sun * uSunLight) +
                 sky * (0.15 + pattern + 0.7 * Fresnel(facing)) * SMOOTHNESS;

    Finish(ToDisplay(mix(glass, wall, texel.a)), 1.0);
}
