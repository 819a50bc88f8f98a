#pragma once

#include "engine/render/Material.h"

#include <array>

namespace tolvane {

/// A colour as linear light, by the shaders' gamma of 2. What lies above 1 is taken as a multiple of the brightness.
Vec3 ToLight(const Color& color);

/// One compiled form of a shader. Work that a draw does not need is left out of it, not skipped at run time.
struct Variant {
    enum Feature : std::uint16_t {
        Textured = 1 << 0,
        Glossy = 1 << 1,
        Cutout = 1 << 2,
        Blended = 1 << 3,
        Livery = 1 << 4,
        StaticShadows = 1 << 5,
        MovingShadows = 1 << 6,
        Instanced = 1 << 7,
    };

    Shader shader = Shader::Lit;
    std::uint16_t features = 0;

    Variant With(int more) const { return {shader, static_cast<std::uint16_t>(features | more)}; }
    auto operator<=>(const Variant&) const = default;
};

/// A material with its property blocks laid over it, in the form that the shaders take.
struct Surface {
    /// The slot's block goes before the renderer's, and that before the material. Either may be null.
    static Surface Resolve(const Material& material, const PropertyBlock* ofRenderer, const PropertyBlock* ofSlot);

    Variant variant;
    bool twoSided = false;
    bool decal = false;
    const Texture* baseMap = nullptr;
    const Texture* livery = nullptr;
    std::array<Vec4, 7> values; // named in material.glsl

    bool IsBlended() const { return variant.features & Variant::Blended; }
    bool operator==(const Surface&) const = default;
};

} // namespace tolvane
