#include "surface.glsl"

#ifdef MIRROR
uniform sampler2D uSecondMap; // the scene as the floor sees it, in display colours
#endif

void main() {
    vec4 texel = BaseMap();
    vec3 pattern = ToLinear(texel.rgb);
    float sun = Sunlight();
    vec3 light = pattern * (vShade + vSun * sun);

#if defined(GLOSSY) || defined(MIRROR)
    vec3 normal = normalize(vNormal);
    vec3 view = ViewDirection();
    float facing = Saturate(-dot(normal, view));
#endif

#ifdef GLOSSY
    float smoothness = SMOOTHNESS * vColor.a;
    float metal = METALLIC * vColor.a;
    vec3 mirrored = reflect(view, normal);
    float polish = smoothness * smoothness;
    vec3 reflectance = mix(vec3(0.06 * smoothness), pattern * vColor.rgb, metal) + 0.5 * polish * Fresnel(facing);
    float sharpness = 4.0 + 600.0 * polish * polish;
    float glint = Highlight(dot(mirrored, uToSun), sharpness) * (0.3 + 0.03 * sharpness) * sun;
    vec3 surroundings = Reflection(mirrored, 6.0 - 6.0 * SMOOTHNESS);
    light = light * (1.0 - 0.7 * metal) + reflectance * (surroundings + uSunLight * glint) + EMISSION * (0.7 * metal);
    // Very bright colours burn out to white, as on film.
    light += 0.15 * max(Luma(light) - 0.8, 0.0);
#endif

#ifdef MIRROR
    // The floor's picture is drawn small and without smoothing: four taps around the point, each between texels,
    // blend its steps and specks away, as a polished floor softens what it shows.
    vec2 point = vec2(1.0, 0.0) + vec2(-1.0, 1.0) * gl_FragCoord.xy * uPixelSize;
    vec2 spacing = 1.0 / vec2(textureSize(uSecondMap, 0));
    vec3 scene = 0.25 * (texture(uSecondMap, point + spacing * vec2(-0.6, -0.9)).rgb +
                         texture(uSecondMap, point + spacing * vec2(0.9, -0.6)).rgb +
                         texture(uSecondMap, point + spacing * vec2(0.6, 0.9)).rgb +
                         texture(uSecondMap, point + spacing * vec2(-0.9, 0.6)).rgb);
    light += ToLinear(scene) * SMOOTHNESS * (0.25 + 0.75 * Square(1.0 - facing));
#endif

    CutOut(texel.a * vColor.a);
    Finish(ToDisplay(light), texel.a * vColor.a);
}
