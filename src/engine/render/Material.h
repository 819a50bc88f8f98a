#pragma once

#include "engine/render/PropertyBlock.h"

namespace tolvane {

/// How a surface is drawn, and the properties that say what it looks like (defaults in brackets).
///
/// Every shader reads:
///   "_BaseColor", "_Color"  two tints, multiplied with each other [white]
///   "_BaseColorRGBIntensity" scales the colour of the tints but not their alpha: how bright a glow is [1]
///   "_BaseMap"              texture [none]
///   "_Tiling"               vector: xy scales the texture coordinates, zw shifts them [1, 1, 0, 0]
///   "_EmissionColor"        light of its own, times the texture; ignored by Unlit [black]
///   "_Cutoff"               above 0, pixels with less alpha are left out; slow over large areas [0]
enum class Shader {
    /// Tint x vertex colour x texture, in sun, shadow and sky light.
    ///   "_Smoothness" [0], "_Metallic" [0]. With both at 0 it is the cheapest lit surface: use that for ground and
    ///   walls.
    /// On an opaque material the vertex alpha scales both, so one mesh can be partly glossy and partly matte.
    Lit,
    /// Lit, with windows: texture alpha 1 is matte wall, and alpha 0 is glass, which takes the texture's colour without
    /// the tints and mirrors the sky. "_Smoothness" [0.6] is how strongly.
    Facade,
    /// Paint under a clear coat. Vertex red is damage, 0..1, drawn as scraped metal; a mesh without colours is
    /// undamaged.
    ///   "_Color_1" the colour seen head on, "_Color_2" at a glancing angle, "_Color3" of the sheen around highlights
    ///   "_FlatColor", "_MatteColor", "_metallicColor", "_Livery"  the finish: one of them is 1, or none for plain
    ///   gloss
    ///   "_LiveryTexture"  shown while "_Livery" is 1; where its alpha is 0, "_Color_1" shows through
    /// "_BaseMap" multiplies every finish: panel gaps and baked shade.
    CarPaint,
    /// Tinted, see-through and mirroring. The alpha of "_BaseColor" is how much it hides. Blends by itself.
    Glass,
    /// Tint x vertex colour x texture as it is, in fog. With Blend::Alpha it serves smoke, skid marks and contact
    /// shadows,
    /// with Blend::Additive sparks, flames, glows and neon.
    Unlit,
    /// Level water with moving ripples that mirror the sky and the sun. "_BaseColor" x vertex colour is its depth's
    /// colour.
    Water,
    /// Lit, and mirrors the scene in the level plane at the top of the renderer, which draws the scene twice.
    /// "_Smoothness" [0.6] is how strongly. One plane can be in view at a time.
    MirrorFloor,
};

enum class Blend { Opaque, Alpha, Additive };

/// A shader with its properties, shared by std::shared_ptr. A copy is a material of its own.
class Material : public PropertyBlock {
public:
    explicit Material(Shader shader = Shader::Lit, const Color& color = Color::White);

    static std::shared_ptr<Material> Lit(const Color& color = Color::White, float smoothness = 0.0f,
                                         float metallic = 0.0f);
    static std::shared_ptr<Material> Unlit(const Color& color = Color::White, Blend blend = Blend::Opaque,
                                           std::shared_ptr<const Texture> texture = nullptr);
    /// Of the flat finish, with a darker shade and a brighter sheen of the same colour.
    static std::shared_ptr<Material> CarPaint(const Color& color);
    static std::shared_ptr<Material> Glass(const Color& tint);

    bool IsTransparent() const { return blend != Blend::Opaque; }

    Shader shader;
    Blend blend = Blend::Opaque;
    bool twoSided = false;
    /// Wins against a surface in the same plane: road markings, skid marks, contact shadows.
    bool decal = false;
    /// Lower is drawn first, before distance counts. Ground at 1 is not shaded where buildings at 0 already hide it.
    int order = 0;
    /// Set on the copy that a renderer has made for itself.
    bool isInstance = false;
};

} // namespace tolvane
