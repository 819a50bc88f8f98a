#include "frame.glsl"

uniform sampler2D uSkyMap; // the upper half of the sky, in display colours

in vec3 vDirection;
out vec4 oColor;

void main() {
    vec3 direction = normalize(vDirection);
    vec3 sky = texture(uSkyMap, 0.5 + 0.5 * direction.xz / (1.0 + abs(direction.y))).rgb;
    float disc = Saturate((dot(direction, uToSun) - 0.99975) * 9000.0);
    float haze = Square(Saturate(1.0 - direction.y * 9.0));
    oColor = vec4(mix(sky + disc, FogColor(direction), haze), 1.0);
}
