#include "engine/render/internal/WarmUp.h"

#include "engine/render/Texture.h"

namespace tolvane {

namespace {

constexpr Variant LitVariants[] = {
    {Shader::Lit},
    {Shader::Lit, Variant::Glossy},
    {Shader::Lit, Variant::Textured},
    {Shader::Facade, Variant::Textured},
    {Shader::CarPaint},
    {Shader::Glass, Variant::Blended},
    {Shader::Water},
};

constexpr Variant UnlitVariants[] = {
    {Shader::Unlit},
    {Shader::Unlit, Variant::Blended},
    {Shader::Unlit, Variant::Blended | Variant::Textured},
};

} // namespace

WarmUp::WarmUp() {
    // How a texture is sampled is compiled into the shader too.
    for (const TextureSampling& sampling :
         {TextureSampling{}, {.wrap = TextureWrap::Clamp}, {.wrap = TextureWrap::Clamp, .mipmaps = false}}) {
        _textures.push_back(std::make_shared<Texture>(Image(4, 4), sampling));
    }
    const auto add = [this](Variant variant, const Texture& texture, bool alsoInstanced) {
        const Surface surface{.variant = variant, .baseMap = variant.features & Variant::Textured ? &texture : nullptr};
        _left.push_back({surface, 1});
        if (alsoInstanced) {
            _left.push_back({surface, SceneDraws::MinInstances});
        }
    };

    for (const Variant variant : LitVariants) {
        const bool repeats = variant.shader == Shader::Lit;
        add(variant.With(Variant::StaticShadows), *_textures[0], repeats);
        add(variant.With(Variant::StaticShadows | Variant::MovingShadows), *_textures[0], repeats);
    }
    for (const Variant variant : UnlitVariants) {
        const std::size_t samplings = variant.features & Variant::Textured ? _textures.size() : 1;
        for (std::size_t i = 0; i < samplings; ++i) {
            add(variant, *_textures[i], true);
        }
    }
}

bool WarmUp::BuildNext(SurfacePrograms& programs, LampPass& lamps) {
    if (_left.empty()) {
        return false;
    }
    const IVec2 size(64);
    _target.Resize(size, gl::Target::Planes::ColorAndDepth);
    _reflection.Resize(size, gl::Target::Planes::MipmappedColor);
    _staticShadows.Resize(size, gl::Target::Planes::WrappingShadow);
    _movingShadows.Resize(size, gl::Target::Planes::Shadow);
    gl::BindTexture(TextureUnit::Reflection, _reflection.ColorTexture());
    gl::BindTexture(TextureUnit::StaticShadow, _staticShadows.DepthTexture());
    gl::BindTexture(TextureUnit::MovingShadow, _movingShadows.DepthTexture());
    _target.Bind();

    SceneDraws list;
    DrawStats ignored;
    for (std::size_t i = 0; i < _left.back().copies; ++i) {
        list.Add({&_mesh, _mesh.SubMeshAt(0), _left.back().surface, Mat4(1.0f)});
    }
    list.Sort();
    list.DrawOpaque(programs, 0, ignored);
    list.DrawBlended(programs, ignored);
    _left.pop_back();
    if (_left.empty()) {
        lamps.WarmUp(_target);
    }
    return true;
}

} // namespace tolvane
