#include "engine/render/internal/WarmUp.h"

#include "engine/render/Texture.h"

namespace tolvane {

namespace {

/// Those of sparks, glows, flames and smoke.
constexpr Variant EffectVariants[] = {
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
    for (const Variant variant : EffectVariants) {
        const bool textured = variant.features & Variant::Textured;
        for (std::size_t i = 0; i < (textured ? _textures.size() : 1); ++i) {
            const Surface surface{.variant = variant, .baseMap = textured ? _textures[i].get() : nullptr};
            _left.push_back({surface, 1});
            _left.push_back({surface, SceneDraws::MinInstances});
        }
    }
}

void WarmUp::BindTargets() {
    _target.Resize(IVec2(64), gl::Target::Planes::ColorAndDepth);
    _target.Bind();
}

bool WarmUp::BuildNext(SurfacePrograms& programs, LampPass& lamps) {
    if (_left.empty()) {
        if (_lampsBuilt) {
            return false;
        }
        BindTargets();
        lamps.WarmUp(_target);
        _lampsBuilt = true;
        return true;
    }
    BindTargets();
    SceneDraws list;
    DrawStats ignored;
    for (std::size_t i = 0; i < _left.back().copies; ++i) {
        list.Add({&_mesh, _mesh.SubMeshAt(0), _left.back().surface, Mat4(1.0f)});
    }
    list.Sort();
    list.DrawOpaque(programs, 0, ignored);
    list.DrawBlended(programs, ignored);
    _left.pop_back();
    return true;
}

} // namespace tolvane
