/*
 * Sets up a material for its shader: the constructor puts the colour into the properties which
 * that shader takes it from, and the factories add finish, blending or texture on top.
 */
#include "engine/render/Material.h"

namespace tolvane {

Material::Material(Shader kind, const Color& color) : shader(kind) {
    // Car paint spreads one colour over three properties and leaves `_BaseColor` at its default.
    if (shader == Shader::CarPaint) {
        SetColor("_Color_1", color);
        SetColor("_Color_2", color.Shaded(0.55f));
        SetColor("_Color3", color.Shaded(4.0f));
    } else {
        SetColor("_BaseColor", color);
    }
    if (shader == Shader::Glass) {
        // Set here, so that glass made without the factory also counts as transparent.
        blend = Blend::Alpha;
    }
}

std::shared_ptr<Material> Material::Lit(const Color& color, float smoothness, float metallic) {
    auto material = std::make_shared<Material>(Shader::Lit, color);
    material->SetFloat("_Smoothness", smoothness);
    material->SetFloat("_Metallic", metallic);
    return material;
}

std::shared_ptr<Material> Material::Unlit(const Color& color, Blend blend, std::shared_ptr<const Texture> texture) {
    auto material = std::make_shared<Material>(Shader::Unlit, color);
    material->blend = blend;
    material->SetTexture("_BaseMap", std::move(texture));
    return material;
}

std::shared_ptr<Material> Material::CarPaint(const Color& color) {
    auto material = std::make_shared<Material>(Shader::CarPaint, color);
    // The constructor sets no finish, which would mean plain gloss.
    material->SetFloat("_FlatColor", 1.0f);
    return material;
}

std::shared_ptr<Material> Material::Glass(const Color& tint) {
    return std::make_shared<Material>(Shader::Glass, tint);
}

} // namespace tolvane
