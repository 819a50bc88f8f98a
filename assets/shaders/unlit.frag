#include "surface.glsl"

void main() {
    vec4 color = BaseMap() * vColor;
    CutOut(color.a);
    Finish(color.rgb, Saturate(color.a));
}
