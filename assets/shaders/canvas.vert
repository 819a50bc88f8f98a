layout(location = 0) in vec3 position;
layout(location = 1) in vec2 local;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 shape;
layout(location = 4) in vec2 edge;
layout(location = 5) in vec4 color;
layout(location = 6) in vec4 outlineColor;
layout(location = 7) in vec4 glowColor;

uniform mat4 uToClip;

out vec2 vLocal;
out vec2 vUv;
flat out vec4 vShape;
flat out vec2 vEdge;
out vec4 vColor;
out vec4 vOutlineColor;
out vec4 vGlowColor;

vec4 premultiplied(vec4 straight) {
    return vec4(straight.rgb * straight.a, straight.a);
}

void main() {
    gl_Position = uToClip * vec4(position, 1.0);
    vLocal = local;
    vUv = uv;
    vShape = shape;
    vEdge = edge;
    vColor = premultiplied(color);
    vOutlineColor = premultiplied(outlineColor);
    vGlowColor = premultiplied(glowColor);
}
