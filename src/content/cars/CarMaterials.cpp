/*
 * Makes the materials of a car and paints their small textures in code. Those that look the same
 * on all cars are created on first use and then shared by name, while those that take a colour are
 * made anew for each call, so a caller can change its own without touching another car.
 */
#include "content/cars/CarMaterials.h"

#include "content/modelling/ImagePainter.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

namespace tolvane::CarMaterials {
namespace {

/// A rounded slab of white that fades out before the edges of the image.
std::shared_ptr<Texture> SoftSlab(float margin) {
    // Clear white rather than clear black, so that filtering does not darken the soft edge.
    ImagePainter image(64, 128, Color::White.WithAlpha(0.0f));
    // Half the softness stays one pixel short of the margin: a margin of 10 gives 18, and 15 gives
    // 28. The margin has to be above 1 for any softness to remain.
    image.SetSoftness(margin * 2.0f - 2.0f).Rectangle(Vec2(margin), image.Size() - margin, Color::White, 18.0f);
    return image.ToTexture();
}

std::shared_ptr<Texture> Halo() {
    ImagePainter image(32, 32, Color::White.WithAlpha(0.0f));
    image.Fill(Brush([](Vec2 point) {
        // The glow ends 15 pixels from the centre, just inside the image. Cubing keeps it tight:
        // halfway out the alpha is only 0.125.
        const float nearness = math::InverseLerp(15.0f, 0.0f, glm::distance(point, Vec2(16.0f)));
        return Color::White.WithAlpha(nearness * nearness * nearness);
    }));
    return image.ToTexture();
}

std::shared_ptr<Material> GroundDecal(Color color, Blend blend, float margin) {
    auto material = Material::Unlit(color, blend, SoftSlab(margin));
    material->decal = true;
    return material;
}

} // namespace

std::shared_ptr<Material> Paint(Color color, bool isMetallic) {
    auto material = Material::CarPaint(color);
    // Metallic paint gets a darker second colour, for a stronger contrast with the first. The two
    // floats below are opposites, so exactly one of them is 1.
    material->SetColor("_Color_2", color.Shaded(isMetallic ? 0.65f : 0.85f));
    material->SetFloat("_FlatColor", isMetallic ? 0.0f : 1.0f);
    material->SetFloat("_metallicColor", isMetallic ? 1.0f : 0.0f);
    return material;
}

std::shared_ptr<Material> Trim() {
    // White, so that the base does not tint the colours of the vertices.
    return Resources::Shared<Material>("Cars/Trim", [] { return Material::Lit(Color::White, 0.9f, 0.9f); });
}

std::shared_ptr<Material> Glass() {
    return Resources::Shared<Material>("Cars/Glass", [] { return Material::Glass(Color::Hex(0x10161C, 0.72f)); });
}

std::shared_ptr<Material> Seam() {
    return Resources::Shared<Material>("Cars/Seam", [] {
        ImagePainter image(16, 1);
        // A dark band over the middle 4 of 16 pixels, since u runs across the seam. It reaches far
        // beyond the single row in height, which keeps the softness from fading it along the seam.
        image.SetSoftness(3.0f).Rectangle({6.0f, -8.0f}, {10.0f, 8.0f}, Color::Black.WithAlpha(0.85f));
        return Material::Unlit(Color::White, Blend::Alpha, image.ToTexture());
    });
}

std::shared_ptr<Material> Rim(Color color) {
    return Material::Lit(color, 0.65f, 0.55f);
}

std::shared_ptr<Material> Caliper(Color color) {
    return Material::Lit(color, 0.5f);
}

std::shared_ptr<Material> Glow(Color color) {
    return Material::Unlit(color);
}

std::shared_ptr<Material> Lens(Color color) {
    return Material::Lit(color, 0.7f);
}

std::shared_ptr<Material> Plate() {
    return Resources::Shared<Material>("Cars/Plate", [] {
        // Dark, so that the white lettering reads.
        ImagePainter image(128, 32, Color::Hex(0x9A9DA3));
        // Leaves two pixels of the grey ground as a rim. The yellow strip is painted afterwards
        // because it lies on top of the dark panel.
        image.Rectangle({2.0f, 2.0f}, {126.0f, 30.0f}, Color::Hex(0x1B1D22), 3.0f);
        image.Rectangle({2.0f, 2.0f}, {9.0f, 30.0f}, Color::Hex(0xFBC30C), 2.0f);
        auto plate = Material::Lit();
        plate->SetTexture("_BaseMap", image.ToTexture());
        return plate;
    });
}

std::shared_ptr<Material> ContactShadow() {
    return Resources::Shared<Material>("Cars/ContactShadow",
                                       [] { return GroundDecal(Color::Black.WithAlpha(0.78f), Blend::Alpha, 10.0f); });
}

std::shared_ptr<Material> Neon() {
    return Resources::Shared<Material>(
        "Cars/Neon", [] { return GroundDecal(Color::White.WithAlpha(0.6f), Blend::Additive, 15.0f); });
}

std::shared_ptr<Material> Flare(Color color) {
    // Only the halo image is shared; the material belongs to the caller.
    return Material::Unlit(color, Blend::Additive, Resources::Shared<Texture>("Cars/Halo", Halo));
}

} // namespace tolvane::CarMaterials
