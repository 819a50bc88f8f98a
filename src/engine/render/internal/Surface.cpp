/*
 * Resolves a material and its overriding property blocks into the plain values, textures and
 * shader variant of one draw. Resolve fills in the common values first, then lets ResolvePaint
 * replace the finish and add the paint colors for car paint. The variant is worked out last,
 * because its features are read from the finished values.
 */
#include "engine/render/internal/Surface.h"

namespace tolvane {

namespace {

// Indices into Surface::values.
enum Value { Tint, Tiling, EmissionAndCutoff, Finish, PaintFacing, PaintGlancing, PaintSheen };

const PropertyId BaseColorId("_BaseColor");
const PropertyId ColorId("_Color");
const PropertyId IntensityId("_BaseColorRGBIntensity");
const PropertyId BaseMapId("_BaseMap");
const PropertyId TilingId("_Tiling");
const PropertyId EmissionId("_EmissionColor");
const PropertyId CutoffId("_Cutoff");
const PropertyId SmoothnessId("_Smoothness");
const PropertyId MetallicId("_Metallic");
const PropertyId PaintFacingId("_Color_1");
const PropertyId PaintGlancingId("_Color_2");
const PropertyId PaintSheenId("_Color3");
const PropertyId MatteFinishId("_MatteColor");
const PropertyId MetallicFinishId("_metallicColor");
const PropertyId LiveryFinishId("_Livery");
const PropertyId LiveryTextureId("_LiveryTexture");

/// Reads each property from the first block that sets it.
struct Layers {
    std::array<const PropertyBlock*, 3> blocks;

    template <class Result>
    Result First(Result (PropertyBlock::*get)(PropertyId) const, PropertyId id) const {
        // For numbers and colors, a value that is set to 0 or black still counts as set and ends
        // the search. A null texture counts as not set, so the next block is asked.
        for (const PropertyBlock* block : blocks) {
            if (const Result value = block ? (block->*get)(id) : Result{}) {
                return value;
            }
        }
        return {};
    }

    float Float(PropertyId id, float fallback = 0.0f) const {
        return First(&PropertyBlock::GetFloat, id).value_or(fallback);
    }
    Color ColorOf(PropertyId id, const Color& fallback = Color::White) const {
        return First(&PropertyBlock::GetColor, id).value_or(fallback);
    }
    const Texture* TextureOf(PropertyId id) const { return First(&PropertyBlock::GetTexture, id); }
};

void ResolvePaint(Surface& surface, const Layers& layers) {
    const Color facing = layers.ColorOf(PaintFacingId);
    surface.values[PaintFacing] = Vec4(ToLight(facing), 0.0f);
    surface.values[PaintGlancing] = Vec4(ToLight(layers.ColorOf(PaintGlancingId, facing)), 0.0f);
    surface.values[PaintSheen] = Vec4(ToLight(layers.ColorOf(PaintSheenId, facing)), 0.0f);
    // Replaces only x and y of the finish; z and w stay as Resolve set them.
    surface.values[Finish].x = 1.0f - math::Clamp01(layers.Float(MatteFinishId));
    surface.values[Finish].y = math::Clamp01(layers.Float(MetallicFinishId));

    // Only flakes darken much at a glancing angle; solid paint that did would look muddy. A second hue stays as it is.
    Vec4& glancing = surface.values[PaintGlancing];
    const float likeness = glm::dot(math::Normalized(Vec3(glancing)), math::Normalized(ToLight(facing)));
    // Compares directions, not brightness, so a darker shade of the same hue counts as alike. For
    // solid paint with 0.5 facing and 0.1 glancing, the mix gives 0.1 + 0.6 * 0.4 = 0.34; at full
    // metallic it stays 0.1.
    if (likeness > 0.999f) {
        glancing = glm::mix(glancing, surface.values[PaintFacing], 0.6f * (1.0f - surface.values[Finish].y));
    }
    if (layers.Float(LiveryFinishId) > 0.5f) {
        surface.livery = layers.TextureOf(LiveryTextureId);
    }
}

int FeaturesOf(const Surface& surface, const Material& material) {
    // Only the Lit shader has the glossy feature as a variant, so car paint does not get it
    // however smooth it is.
    const bool glossy = surface.values[Finish].x > 0.0f || surface.values[Finish].y > 0.0f;
    return (surface.baseMap ? Variant::Textured : 0) | (surface.livery ? Variant::Livery : 0) |
           (glossy && material.shader == Shader::Lit ? Variant::Glossy : 0) |
           (surface.values[EmissionAndCutoff].w > 0.0f ? Variant::Cutout : 0) |
           (material.IsTransparent() ? Variant::Blended : 0);
}

} // namespace

Vec3 ToLight(const Color& color) {
    // Squaring stands in for the conversion from sRGB to linear light. The division keeps colors
    // brighter than 1 from growing by the square: 0.5 becomes 0.25, but (2, 1, 0) becomes (2, 0.5,
    // 0).
    const Vec3 rgb = glm::max(Vec3(color.r, color.g, color.b), 0.0f);
    return rgb * rgb / std::max({1.0f, rgb.r, rgb.g, rgb.b});
}

Surface Surface::Resolve(const Material& material, const PropertyBlock* ofRenderer, const PropertyBlock* ofSlot) {
    // The slot's block overrides the renderer's, which overrides the material. Either block may be
    // null.
    const Layers layers{{ofSlot, ofRenderer, &material}};
    Surface surface{.twoSided = material.twoSided, .decal = material.decal, .baseMap = layers.TextureOf(BaseMapId)};

    // Both colors are white unless set, so either works alone; if both are set, they multiply,
    // even when they come from different blocks.
    const Color tint =
        (layers.ColorOf(BaseColorId) * layers.ColorOf(ColorId)).Shaded(std::max(layers.Float(IntensityId, 1.0f), 0.0f));
    const bool mirrors = material.shader == Shader::Facade || material.shader == Shader::MirrorFloor;
    // Unlit colors are passed on as they are, without the conversion to light.
    surface.values[Tint] = material.shader == Shader::Unlit ? tint.ToVec4() : Vec4(ToLight(tint), tint.a);
    surface.values[Tiling] = layers.First(&PropertyBlock::GetVector, TilingId).value_or(Vec4(1, 1, 0, 0));
    surface.values[EmissionAndCutoff] = Vec4(ToLight(layers.ColorOf(EmissionId, Color::Black)), layers.Float(CutoffId));
    // Mirroring shaders are fairly smooth unless told otherwise. The last two numbers are flags: z
    // is 0 for additive blending, and w is 1 for two-sided materials.
    surface.values[Finish] = {layers.Float(SmoothnessId, mirrors ? 0.6f : 0.0f), layers.Float(MetallicId),
                              material.blend == Blend::Additive ? 0.0f : 1.0f, material.twoSided ? 1.0f : 0.0f};
    if (material.shader == Shader::CarPaint) {
        ResolvePaint(surface, layers);
    }
    surface.variant = Variant{material.shader}.With(FeaturesOf(surface, material));
    return surface;
}

} // namespace tolvane
