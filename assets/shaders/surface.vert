// Serves every surface shader; the linker drops what one does not read. Diffuse light is worked out here, once a vertex.
#include "frame.glsl"
#include "model.glsl"
#include "material.glsl"

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

out vec3 vFromEye;
out vec2 vUv;
out vec3 vShadow;
out vec3 vShade; // what the surface gives off in the shade
out vec3 vSun;   // and what the sun adds to that
out vec3 vNormal;
out vec4 vColor;
out vec3 vLocal;

vec3 AmbientLight(vec3 normal) {
    vec3 light = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * normal.y);
    // The sky is brighter around the sun, which keeps two shaded walls of one building apart.
    light *= 1.0 + 0.16 * dot(normal.xz, uSunHeading);
    return light * (1.0 - uUndersideShade * Saturate(-normal.y));
}

void main() {
    mat4x3 model = ModelMatrix();
    vec3 position = model * vec4(aPosition, 1.0);
    vec3 scaleSquared = vec3(dot(model[0], model[0]), dot(model[1], model[1]), dot(model[2], model[2]));
    vec3 normal = normalize(mat3(model) * (aNormal / (scaleSquared + 1e-12)));
    gl_Position = uViewProjection * vec4(position, 1.0);

    vFromEye = position - uEye;
    vUv = aUv * TILING.xy + TILING.zw;
    vNormal = normal;
    vLocal = aPosition;
    vShadow = ToShadowSpace(position + normal * vec3(2.2, 0.3, 2.2) * uShadowTexel);

#if defined(UNLIT)
    vColor = aColor * TINT;
#elif defined(CAR_PAINT)
    vColor = vec4(TINT.rgb, Saturate(aColor.r - aColor.g));
#else
    vColor = vec4(ToLinear(aColor.rgb), aColor.a) * TINT;
#endif

    float facing = dot(normal, uToSun);
    float sun = Saturate(max(facing, -facing * TWO_SIDED * uBackface));
    sun *= 1.7 - 0.75 * sun; // fuller than the cosine, or a low sun would leave the ground dull
    vShade = vColor.rgb * AmbientLight(normal) + EMISSION;
#if defined(CAR_PAINT) || defined(GLOSSY)
    vShade += vColor.rgb * uFillLight * Saturate(dot(normal, normalize(vec3(0.0, 0.6, 0.0) - normalize(vFromEye))));
#endif
    vSun = vColor.rgb * uSunLight * sun;
}
