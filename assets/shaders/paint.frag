// SMOOTHNESS is how much clear coat there is, METALLIC how much flake lies under it, and the vertex alpha the damage.
#include "surface.glsl"
#include "noise.glsl"

#ifdef LIVERY
uniform sampler2D uSecondMap;
#endif

// How deep the scratch at this point is, against the damage that it takes to open it. Scratches run along the car.
float Wear(float damage) {
    vec2 place = vec2(vLocal.z + vLocal.x, vLocal.y + 0.6 * vLocal.x + 0.12 * vLocal.z);
    float scratches = 0.6 * Noise(place * vec2(5.0, 90.0)) + 0.4 * Noise(place * vec2(9.0, 14.0));
    return sqrt(damage) * 0.7 - scratches;
}

void main() {
    vec3 normal = normalize(vNormal);
    vec3 view = ViewDirection();
    float facing = Saturate(-dot(normal, view));
    vec3 mirrored = reflect(view, normal);
    float toSun = dot(mirrored, uToSun);
    float sun = Sunlight();

    vec3 paint = mix(PAINT_GLANCING, PAINT_FACING, smoothstep(0.1, 0.75, facing));
    vec3 sheen = PAINT_SHEEN;
#ifdef LIVERY
    vec4 livery = texture(uSecondMap, vUv);
    paint = mix(paint, ToLinear(livery.rgb), livery.a);
    sheen = paint;
#endif

    float wear = Wear(vColor.a);
    float primer = Saturate(wear * 14.0 + 0.6) * Saturate(vColor.a * 20.0);
    float bare = Saturate(wear * 14.0 - 0.5);
    paint = mix(mix(paint, vec3(0.07), primer), vec3(0.5, 0.51, 0.53), bare);
    sheen = mix(sheen, paint, primer);
    float flake = mix(METALLIC, 0.6, bare);
    float coat = SMOOTHNESS * (1.0 - primer) * (1.0 - 0.6 * vColor.a);
    float matte = (1.0 - SMOOTHNESS) * (1.0 - bare);

    vec3 diffuse = (vShade + vSun * sun) * (0.7 + 0.3 * smoothstep(-0.4, 0.5, normal.y));
    vec3 soft = SoftReflection(mirrored);
    // Flakes send light back close to where it came from: bright face on, darker towards the edges, though never so
    // dark that a pale metallic turns grey on the panels that face away.
    float flop = 0.7 + 0.7 * Highlight(facing, 4.0);
    vec3 light = paint * mix(diffuse * 0.85, (diffuse * 0.7 + soft * 0.3) * flop, flake);
    light += sheen * uSunLight * (Highlight(toSun, 9.0) * sun * (0.02 + 0.3 * flake));
    light += sheen * (0.16 * flake * Highlight(facing, 7.0));

    // Bare pigment mirrors nothing. It goes pale and velvety where the light grazes it, and flattens the shading.
    vec3 haze = mix(paint, vec3(Luma(paint) + 0.04), 0.6) * (diffuse * 0.5 + soft * 0.3);
    light = mix(light, light * 0.8 + paint * diffuse * 0.12 + haze * Square(1.0 - facing), matte);
    // Without a coat the paint has only a broad, pale bloom.
    light += (1.0 - coat) * (soft * (0.015 + 0.1 * Fresnel(facing)) + uSunLight * (0.025 * Highlight(toSun, 4.0) * sun));

    float reflectance = coat * (0.07 + 0.5 * Fresnel(facing));
    // Lifted, so that the horizon runs along the doors even though the cameras look down on them.
    vec3 surroundings = Reflection(mirrored + vec3(0.0, 0.14, 0.0), 0.0);
    // Bright paint would drown a true reflection, so it also darkens where it mirrors something dark.
    light *= 1.0 - 0.4 * coat * Saturate(1.0 - 2.2 * Luma(surroundings));
    // Under the coat the flakes mirror the surroundings once more, in the paint's own colour.
    light = light * (1.0 - reflectance) + surroundings * (reflectance + 0.8 * flake * paint * flop);
    light += uSunLight * (coat * sun * 2.5 * Highlight(toSun, 1400.0));

    // Single flakes catch the light one by one, a few millimetres apart. Where a flake is smaller than a pixel they
    // would only flicker as grain, so they blend into their average, which keeps the panel as bright.
    vec3 grain = floor(vLocal * 160.0);
    float glint = Saturate(Hash(grain.xy + grain.z * vec2(17.0, 31.0)) * 10.0 - 9.0);
    float flakesAcrossPixel = 160.0 * length(fwidth(vLocal));
    glint = mix(0.05, glint, Saturate(2.0 - 2.0 * flakesAcrossPixel));
    glint *= flake * (1.0 - primer);
    light += glint * sheen *
             (surroundings * 0.25 + soft * 0.05 + uSunLight * (sun * (0.02 + 0.5 * Highlight(toSun, 4.0))));

    Finish(ToDisplay(light * ToLinear(BaseMap().rgb)), 1.0);
}
