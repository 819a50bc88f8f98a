#include "frame.glsl"

out vec3 vDirection;

void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 near = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 deep = uInverseViewProjection * vec4(corner, 0.99, 1.0);
    vDirection = deep.xyz / deep.w - near.xyz / near.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
