#include "frame.glsl"
#include "model.glsl"

layout(location = 0) in vec3 aPosition;

uniform vec3 uTile; // the centre of a static tile, and 1 over half its side

void main() {
    vec3 place = ToShadowSpace(ModelMatrix() * vec4(aPosition, 1.0));
#ifdef MOVING
    gl_Position = vec4(WarpMovingShadow(place.xy), place.z * 2.0 - 1.0, 1.0);
#else
    gl_Position = vec4((place.xy - uTile.xy) * uTile.z, place.z * 2.0 - 1.0, 1.0);
#endif
}
