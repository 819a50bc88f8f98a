/*
 * Paints small white pictures in code and wraps them in unlit materials for particles and skid
 * marks. A shading function gives the colour at a point, `Paint` runs it over the pixels, and the
 * material sets how the result blends. The particle materials are shared by name, so a change made
 * to one shows wherever it is used.
 */
#include "content/effects/EffectMaterials.h"

#include "content/modelling/ImagePainter.h"
#include "content/modelling/Noise.h"
#include "engine/render/Material.h"
#include "engine/scene/Resources.h"

namespace tolvane::EffectMaterials {
namespace {

/// `shade` is given points in -1..1.
std::shared_ptr<Texture> Paint(int width, int height, Color (*shade)(Vec2)) {
    ImagePainter image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.SetPixel(x, y, shade((Vec2(x, y) + 0.5f) / image.Size() * 2.0f - 1.0f));
        }
    }
    return image.ToTexture();
}

// Falls smoothly from 1 at `from` to 0 at `to`: `FadeOut(0.7f, 0.97f, 0.835f)` is 0.5.
float FadeOut(float from, float to, float value) {
    return math::SmoothStep(1.0f, 0.0f, math::InverseLerp(from, to, value));
}

Color Billow(Vec2 point) {
    const auto billows = [](Vec2 at) { return noise::Fractal(at * 2.2f + 8.0f, 4, 3); };
    const float radius = glm::length(point);
    // The noise frays the edge: at 1 it takes 0.45 off the radius, at 0 it adds as much.
    const float density = FadeOut(0.05f, 0.95f, radius + 0.9f * (0.5f - billows(point)));
    const float light = math::Clamp01(0.92f + 0.7f * (billows(point) - billows(point + Vec2(0.0f, 0.12f))));
    // This second fade uses the true radius, so the alpha is gone before the border of the square
    // whatever the noise does.
    return {light, light, light, density * FadeOut(0.7f, 0.97f, radius)};
}

Color RaisedBillow(Vec2 point) {
    // The centre moves up to y = 0.4 and the height shrinks to 0.6, so the alpha ends at 0.4 -
    // 0.97 * 0.6 = -0.18.
    return Billow({point.x * 1.2f, (point.y - 0.4f) / 0.6f});
}

std::shared_ptr<Texture> Glow() {
    return Paint(32, 32, [](Vec2 point) {
        return Color::White.WithAlpha(math::Square(FadeOut(0.0f, 0.97f, glm::length(point))));
    });
}

std::shared_ptr<Texture> Tread() {
    return Paint(64, 4, [](Vec2 point) {
        const float across = std::abs(point.x);
        // Measured on the mirrored distance, the two offsets make four grooves.
        const float groove = FadeOut(0.02f, 0.08f, std::min(std::abs(across - 0.17f), std::abs(across - 0.52f)));
        const float streaks = 0.75f + 0.25f * noise::Smooth({point.x * 14.0f + 20.0f, 0.0f}, 5);
        return Color::White.WithAlpha(FadeOut(0.72f, 0.98f, across) * (1.0f - 0.55f * groove) * streaks);
    });
}

} // namespace

std::shared_ptr<Material> Smoke() {
    return Resources::Shared<Material>(
        "Effects/Smoke", [] { return Material::Unlit(Color::White, Blend::Alpha, Paint(64, 64, Billow)); });
}

std::shared_ptr<Material> GroundSmoke() {
    return Resources::Shared<Material>(
        "Effects/GroundSmoke", [] { return Material::Unlit(Color::White, Blend::Alpha, Paint(64, 64, RaisedBillow)); });
}

std::shared_ptr<Material> Flame() {
    return Resources::Shared<Material>("Effects/Flame",
                                       [] { return Material::Unlit(Color::White, Blend::Additive, Glow()); });
}

std::shared_ptr<Material> Spark() {
    return Resources::Shared<Material>(
        "Effects/Spark", [] { return Material::Unlit(Color::White.Shaded(4.0f), Blend::Additive, Glow()); });
}

// Makes a new material per call: a shared one would keep the darkness that was asked for first.
std::shared_ptr<Material> Skidmark(float darkness) {
    auto material = Material::Unlit(Color::White.WithAlpha(darkness), Blend::Alpha, Tread());
    material->decal = true;
    material->order = -1; // under the smoke, however the two lie to the camera
    return material;
}

} // namespace tolvane::EffectMaterials
