// Brightens what is already drawn where one local light reaches it. The surface is read back from the depth.
#include "frame.glsl"

uniform sampler2D uDepth;
uniform vec4 uLamp[3]; // position and 1 over the range squared; direction and the cosine of the cone; the light

in vec2 vUv;
out vec4 oColor;

void main() {
    vec4 point = uInverseViewProjection * vec4(vec3(vUv, texture(uDepth, vUv).r) * 2.0 - 1.0, 1.0);
    vec3 toLamp = uLamp[0].xyz - point.xyz / point.w;
    vec3 normal = cross(dFdy(toLamp), dFdx(toLamp));
    normal *= inversesqrt(dot(normal, normal) + 1e-20);

    float distanceSquared = dot(toLamp, toLamp);
    toLamp *= inversesqrt(distanceSquared + 1e-6);
    float falloff = Square(Square(Saturate(1.0 - sqrt(distanceSquared * uLamp[0].w)))) * 2.0;
    float cone = Saturate((-dot(toLamp, uLamp[1].xyz) - uLamp[1].w) * 2.0 / (1.0 - uLamp[1].w));
    float facing = Saturate(0.45 + dot(normal, toLamp));
    vec3 gain = uLamp[2].rgb * (falloff * cone * facing);
    oColor = vec4(gain / (1.0 + gain), 0.0);
}
