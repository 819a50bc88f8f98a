#include "engine/render/internal/WarmUp.h"

#include "engine/render/Texture.h"

namespace tolvane {

namespace {

constexpr std::uint16_t Static = Variant::StaticShadows;
constexpr std::uint16_t BothShadows = Variant::StaticShadows | Variant::MovingShadows;

struct Usual {
    Variant variant;
    bool repeated = false; // drawn as instances
    // Index into _textures, in the order the constructor makes them: 0 has the default sampling, 1
    // clamps, 2 clamps without mipmaps. It is read only for textured variants.
    std::size_t sampling = 0;
};

// What a drive through the city draws, and nothing more: each compiled form holds some 1.5 MB of the driver's memory
// for as long as the game runs. One that the list lacks is compiled at its first draw.
constexpr Usual Usuals[] = {
    {{Shader::Lit, Static}},
    {{Shader::Lit, Static}, true},
    {{Shader::Lit, BothShadows}},
    {{Shader::Lit, Variant::Glossy | Static}},
    {{Shader::Lit, Variant::Glossy | Static}, true},
    {{Shader::Lit, Variant::Glossy | BothShadows}},
    {{Shader::Lit, Variant::Glossy | Variant::Blended | Static}},
    {{Shader::Lit, Variant::Glossy | Variant::Blended | BothShadows}},
    {{Shader::Lit, Variant::Textured | Static}},
    {{Shader::Lit, Variant::Textured | BothShadows}},
    {{Shader::Facade, Variant::Textured | Static}},
    {{Shader::Facade, Variant::Textured | BothShadows}},
    {{Shader::CarPaint, Static}},
    {{Shader::Glass, Variant::Blended | Static}},
    {{Shader::Water, Static}},
    {{Shader::Water, BothShadows}},
    // How a texture is sampled is compiled into the shader too.
    {{Shader::Unlit, Variant::Blended | Variant::Textured}, false, 0},
    {{Shader::Unlit, Variant::Blended | Variant::Textured}, true, 0},
    {{Shader::Unlit, Variant::Blended | Variant::Textured}, false, 1},
    {{Shader::Unlit, Variant::Blended | Variant::Textured}, true, 1},
    {{Shader::Unlit, Variant::Blended | Variant::Textured}, false, 2},
    {{Shader::Unlit, Variant::Blended | Variant::Textured}, true, 2},
};

} // namespace

WarmUp::WarmUp() {
    for (const TextureSampling& sampling :
         {TextureSampling{}, {.wrap = TextureWrap::Clamp}, {.wrap = TextureWrap::Clamp, .mipmaps = false}}) {
        _textures.push_back(std::make_shared<Texture>(Image(4, 4), sampling));
    }
    for (const Usual& usual : Usuals) {
        // The job keeps a bare pointer, so _textures must hold the texture for as long as jobs are
        // left.
        const Texture* texture = usual.variant.features & Variant::Textured ? _textures[usual.sampling].get() : nullptr;
        // No entry in the table sets Variant::Instanced; the number of copies of one surface is
        // what leads to it.
        _left.push_back(
            {{.variant = usual.variant, .baseMap = texture}, usual.repeated ? SceneDraws::MinInstances : 1});
    }
}

bool WarmUp::BuildNext(SurfacePrograms& programs, LampPass& lamps, const MapSizes& sizes) {
    if (_left.empty()) {
        return false;
    }
    _target.Resize(IVec2(64), gl::Target::Planes::ColorAndDepth);
    _reflection.Resize(IVec2(sizes.reflection), gl::Target::Planes::MipmappedColor);
    _staticShadows.Resize(IVec2(sizes.nearShadows), gl::Target::Planes::WrappingShadow);
    _farShadows.Resize(IVec2(sizes.farShadows), gl::Target::Planes::WrappingShadow);
    _movingShadows.Resize(IVec2(sizes.movingShadows), gl::Target::Planes::Shadow);
    gl::BindTexture(TextureUnit::Reflection, _reflection.ColorTexture());
    gl::BindTexture(TextureUnit::StaticShadow, _staticShadows.DepthTexture());
    gl::BindTexture(TextureUnit::FarShadow, _farShadows.DepthTexture());
    gl::BindTexture(TextureUnit::MovingShadow, _movingShadows.DepthTexture());
    _target.Bind();

    SceneDraws list;
    DrawStats ignored;
    for (std::size_t i = 0; i < _left.back().copies; ++i) {
        list.Add({&_mesh, _mesh.SubMeshAt(0), Mesh::AllPieces, _left.back().surface, Mat4(1.0f)});
    }
    list.Sort();
    programs.KeepFromNowOn(true);
    // The job's surface may be opaque or blended, so both passes run without asking which.
    list.DrawOpaque(programs, 0, ignored);
    list.DrawBlended(programs, ignored);
    programs.KeepFromNowOn(false);
    // Removed only after the draws, since the list was filled from this job.
    _left.pop_back();
    // The lamps need _target, so they go before it is freed. This call still returns true; the
    // next one returns false.
    if (_left.empty()) {
        lamps.WarmUp(_target);
        glFinish(); // before the maps that the draws read go
        _target = {};
        _reflection = {};
        _staticShadows = {};
        _farShadows = {};
        _movingShadows = {};
    }
    return true;
}

} // namespace tolvane
