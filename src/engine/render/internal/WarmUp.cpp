#include "engine/render/internal/WarmUp.h"

#include "engine/render/Texture.h"

namespace tolvane {

namespace {

constexpr int Near = Variant::StaticShadows | Variant::MovingShadows;

constexpr Variant Usual[] = {
    {Shader::Lit},
    {Shader::Lit, Variant::Glossy},
    {Shader::Lit, Variant::Textured},
    {Shader::Lit, Variant::Textured | Variant::Glossy},
    {Shader::Facade, Variant::Textured},
    {Shader::CarPaint},
    {Shader::CarPaint, Variant::Textured},
    {Shader::Glass, Variant::Blended},
    {Shader::Water},
};

} // namespace

WarmUp::WarmUp() : _texture(std::make_shared<Texture>(Image(4, 4))) {
    const auto add = [this](Variant variant) {
        _left.push_back(
            {.variant = variant, .baseMap = variant.features & Variant::Textured ? _texture.get() : nullptr});
    };
    for (const Variant variant : Usual) {
        for (const int shadows : {0, int{Variant::StaticShadows}, Near}) {
            add(variant.With(shadows));
        }
    }
    for (const int features : {0, int{Variant::Blended}, Variant::Blended | Variant::Textured}) {
        add(Variant{Shader::Unlit}.With(features));
    }
}

bool WarmUp::BuildNext(SurfacePrograms& programs) {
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
    list.Add({&_mesh, _mesh.SubMeshAt(0), _left.back(), Mat4(1.0f)});
    list.Sort();
    list.DrawOpaque(programs, 0, ignored);
    list.DrawBlended(programs, ignored);
    _left.pop_back();
    return true;
}

} // namespace tolvane
