// Paints the sky map (SKY_MAP) or the reflection map of the open air or of a room (INDOORS), once for each atmosphere.
#include "frame.glsl"
#include "noise.glsl"

uniform float uCloudCover;
uniform int uStripCount;
uniform vec4 uStrips[3 * 24]; // one end and the radius; the other end; the light

in vec2 vUv;
out vec4 oColor;

float Billows(vec2 place) {
    float sum = 0.0;
    float weight = 0.52;
    for (int octave = 0; octave < 5; ++octave) {
        sum += weight * Noise(place);
        place = mat2(1.66, 1.24, -1.24, 1.66) * place + 7.3;
        weight *= 0.48;
    }
    return sum;
}

vec3 Sky(vec3 direction) {
    float height = Saturate(direction.y);
    float toSun = max(dot(direction, uToSun), 0.0);
    vec3 sunHue = uSunLight / max(uSunLight.r, 0.01);

    vec3 light = mix(uZenith, uHorizon, pow(1.0 - height, 4.5));
    float lowGlow = pow(0.5 + 0.5 * dot(direction.xz, uSunHeading), 3.0) * pow(1.0 - height, 6.0);
    light = mix(light, sunHue * vec3(1.4, 1.35, 1.05), 0.85 * lowGlow);

    vec2 place = direction.xz / (height + 0.16) * 1.55 + vec2(11.0, 4.0);
    float density = Billows(place);
    float edge = 0.72 - 0.4 * uCloudCover;
    float cloud = smoothstep(edge, edge + 0.13, density) * smoothstep(0.02, 0.16, height);
    float lit = Saturate(0.62 + 4.0 * (density - Billows(place + 0.16 * uSunHeading)) - 1.6 * (density - edge));
    vec3 cloudLight = mix(0.62 * uHorizon + 0.1 * sunHue, sunHue * (1.35 + 1.5 * pow(toSun, 8.0)) + 0.4 * uHorizon, lit);
    float veil = smoothstep(0.45, 0.85, Billows(place * vec2(0.25, 0.9) + 31.0)) * smoothstep(0.03, 0.3, height);
    light = mix(light, sunHue * 0.5 + uHorizon * 0.6, 0.55 * veil * uCloudCover);
    light = mix(light, cloudLight, 0.94 * cloud);

    return light + sunHue * (vec3(0.12, 0.2, 0.16) * pow(toSun, 10.0) + 0.7 * pow(toSun, 120.0) + 3.0 * pow(toSun, 1500.0));
}

// The sky over a made-up skyline, which draws the line along a car's flank that makes paint look polished.
vec3 OpenAir(vec3 direction) {
    float bearing = atan(direction.z, direction.x);
    float block = Hash(vec2(floor(bearing * 7.0), 3.0));
    float skyline = 0.03 + 0.2 * block * block * Noise(vec2(bearing * 1.5 + 9.0, 1.0));
    float sunlit = Saturate(-dot(direction.xz, uSunHeading));
    vec3 walls = (0.12 + 0.16 * Hash(vec2(floor(bearing * 7.0), 8.0))) * (uSkyLight + 0.7 * sunlit * uSunLight);
    vec3 ground = uGroundLight * mix(0.4, 0.15, Saturate(-direction.y * 2.5));
    vec3 below = mix(ground, walls, smoothstep(-0.03, 0.01, direction.y));
    return mix(below, 1.35 * Sky(direction), smoothstep(skyline - 0.008, skyline + 0.008, direction.y));
}

vec3 Room(vec3 direction) {
    // The floor mirrors what is above it, dimly.
    float share = mix(0.1, 1.0, smoothstep(-0.03, 0.0, direction.y));
    direction.y = abs(direction.y);

    float panels = smoothstep(0.35, 0.75, Noise(vec2(atan(direction.z, direction.x) * 3.0 + 20.0, 2.0)));
    vec3 light = mix(uZenith, uHorizon * (1.0 + 7.0 * panels), pow(1.0 - direction.y, 5.0));
    for (int i = 0; i < uStripCount; ++i) {
        vec3 start = uStrips[3 * i].xyz;
        vec3 along = uStrips[3 * i + 1].xyz - start;
        vec3 startAcross = start - direction * dot(start, direction);
        vec3 alongAcross = along - direction * dot(along, direction);
        vec3 nearest = start + along * Saturate(-dot(startAcross, alongAcross) / (dot(alongAcross, alongAcross) + 1e-6));
        float miss = length(nearest - direction * max(dot(nearest, direction), 0.0)) / uStrips[3 * i].w;
        light += uStrips[3 * i + 2].rgb * (smoothstep(1.15, 0.85, miss) + 0.035 / (1.0 + 0.08 * miss * miss));
    }
    return light * share;
}

void main() {
    vec2 disc = vUv * 2.0 - 1.0;
    float radiusSquared = dot(disc, disc);
    float dither = (Hash(gl_FragCoord.xy * 1.37) - 0.5) / 255.0;
#ifdef SKY_MAP
    oColor = vec4(ToDisplay(Sky(vec3(2.0 * disc.x, 1.0 - radiusSquared, 2.0 * disc.y) / (1.0 + radiusSquared))) + dither, 1.0);
#else
    radiusSquared = min(radiusSquared, 0.9999);
    vec2 level = disc * 2.0 * sqrt(1.0 - radiusSquared);
    vec3 direction = normalize(vec3(level.x, 1.0 - 2.0 * radiusSquared, level.y));
#ifdef INDOORS
    vec3 light = Room(direction);
#else
    vec3 light = OpenAir(direction);
#endif
    oColor = vec4(sqrt(light / ReflectionRange) + dither, 1.0);
#endif
}
