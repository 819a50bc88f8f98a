#include "surface.glsl"

void main() {
    vec3 view = ViewDirection();
    vec3 normal = normalize(vNormal);
    float facing = abs(dot(normal, view));
    vec3 mirrored = reflect(view, normal);
    float sun = Sunlight();

    vec4 texel = BaseMap();
    float opacity = texel.a * vColor.a;
    float reflectance = 0.075 + 0.6 * Fresnel(facing);
    // Tinted glass is dark, so that its hue would be lost: what colour it has is drawn out, and grey stays grey.
    vec3 tint = ToLinear(texel.rgb);
    tint = max(tint + (tint - vec3(Luma(tint))) * 3.0, 0.0);
    vec3 light = tint * (vShade + 0.4 * vSun * sun) * opacity + Reflection(mirrored, 0.0) * reflectance +
                 uSunLight * (2.0 * sun * Highlight(dot(mirrored, uToSun), 2000.0));

    // What lies behind is dimmed by a bright reflection too, since the two are added as display values.
    vec3 color = ToDisplay(light);
    float fog = FogAmount(length(vFromEye));
    float cover = 1.0 - (1.0 - opacity) * (1.0 - Luma(color));
    oColor = vec4(mix(color, FogColor(view) * cover, fog), cover);
}
