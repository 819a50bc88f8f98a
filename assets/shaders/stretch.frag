// Stretches the finished scene over the screen.
uniform sampler2D uScene;

in vec2 vUv;
out vec4 oColor;

void main() {
    oColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
