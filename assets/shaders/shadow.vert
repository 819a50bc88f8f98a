#include "frame.glsl"
#include "model.glsl"

layout(location = 0) in vec3 aPosition;

uniform vec4 uArea; // the centre of the static tiles being drawn, and 1 over half their size

void main() {
    vec3 place = ToShadowSpace(ModelMatrix() * vec4(aPosition, 1.0));
#ifdef MOVING
    gl_Position = vec4(WarpMovingShadow(place.xy), place.z * 2.0 - 1.0, 1.0);
#else
    gl_Position = vec4((place.xy - uArea.xy) * uArea.zw, place.z * 2.0 - 1.0, 1.0);
#endif
}
