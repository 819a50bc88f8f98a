#include "surface.glsl"

// A rounded zigzag in -1..1, which is much cheaper than a sine.
float Wave(float phase) {
    float x = abs(fract(phase) * 2.0 - 1.0);
    return x * x * (6.0 - 4.0 * x) - 1.0;
}

// One train of ripples, which flattens where its crests would be closer together than the pixels.
vec2 Ripple(vec2 place, vec2 heading, float wavelength, float pixel) {
    float phase = (dot(place, heading) + uTime * 0.45 * sqrt(wavelength)) / wavelength;
    return heading * Wave(phase) * Saturate(1.0 - 2.5 * pixel / wavelength);
}

void main() {
    vec2 place = vFromEye.xz + uEye.xz;
    float pixel = length(fwidth(place));
    vec2 swell = Ripple(place, vec2(0.8, 0.6), 23.0, pixel) + Ripple(place, vec2(-0.45, 0.89), 13.7, pixel);
    place += swell.yx * 1.1;
    vec2 chop = Ripple(place, vec2(0.97, -0.24), 4.3, pixel) + Ripple(place, vec2(0.29, 0.96), 2.9, pixel);
    vec2 slope = 0.018 * swell + 0.03 * chop + 0.03 * Ripple(place + chop.yx * 0.3, vec2(-0.77, 0.64), 1.1, pixel);

    vec3 normal = normalize(vec3(slope.x, 1.0, slope.y));
    vec3 view = ViewDirection();
    vec3 mirrored = reflect(view, normal);
    mirrored.y = abs(mirrored.y);

    float sun = Sunlight();
    float reflectance = 0.04 + 0.56 * Fresnel(Saturate(-dot(normal, view)));
    vec3 body = ToLinear(BaseMap().rgb) * (vShade + 0.6 * vSun * sun);
    vec3 light = mix(body, SoftReflection(mirrored + vec3(0.0, 0.2, 0.0)), reflectance);
    light += uSunLight * (0.9 * sun * Highlight(dot(mirrored, uToSun), 160.0));
    Finish(ToDisplay(light), vColor.a);
}
