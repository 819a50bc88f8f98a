// Flat colour, or with SHAPE a rounded box (textured with PICTURE), or with GLYPH a distance-field glyph.
// Colours are display values, premultiplied.

in vec2 vLocal;
in vec2 vUv;
flat in vec4 vShape; // half size, corner radius, ring width
flat in vec2 vEdge;  // outline width; reach of a shape's glow, or softness of a glyph
in vec4 vColor;
in vec4 vOutlineColor;
in vec4 vGlowColor;

uniform sampler2D uTexture;
uniform float uFieldPerUv; // how much the glyph field changes over the whole atlas
uniform vec4 uMaskBox;     // centre and half size, in pixels
uniform float uMaskRadius;

out vec4 outColor;

float boxDistance(vec2 point, vec2 halfSize, float radius) {
    vec2 corner = abs(point) - halfSize + radius;
    return length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - radius;
}

float coverage(float depthInPixels) {
    return clamp(depthInPixels + 0.5, 0.0, 1.0);
}

void main() {
    vec4 color = vColor;

#if defined(SHAPE)
#if defined(PICTURE)
    vec4 texel = texture(uTexture, vUv);
    color *= vec4(texel.rgb * texel.a, texel.a);
#endif
    vec2 perPixel = dFdx(vLocal);
    float pixelsPerUnit = inversesqrt(dot(perPixel, perPixel));
    float outside = boxDistance(vLocal, vShape.xy, vShape.z);
    outside = vShape.w > 0.0 ? max(outside, -outside - vShape.w) : outside;

    vec4 outline = vOutlineColor * coverage((outside + vEdge.x) * pixelsPerUnit);
    color = outline + color * (1.0 - outline.a);
    float glow = clamp(1.0 - outside / max(vEdge.y, 0.001), 0.0, 1.0);
    color = mix(vGlowColor * (glow * glow * glow), color, coverage(-outside * pixelsPerUnit));
#elif defined(GLYPH)
    float depth = texture(uTexture, vUv).r - 0.5;
    float sharpness = 1.0 / (length(dFdx(vUv)) * uFieldPerUv + vEdge.y);
    float face = coverage(depth * sharpness);
    color = color * face + vOutlineColor * (coverage((depth + vEdge.x) * sharpness) - face);
#endif

#if defined(ROUND_MASK)
    color *= coverage(-boxDistance(gl_FragCoord.xy - uMaskBox.xy, uMaskBox.zw, uMaskRadius));
#endif
    outColor = color;
}
