/*
 * Builds the scene's GL programs from GLSL files and a block of defines. A surface variant chooses
 * its fragment file and defines here, and SurfacePrograms compiles the pair when first asked, then
 * answers from its map. LoadSceneProgram does the wiring to the uniform block and the texture
 * units.
 */
#include "engine/render/internal/Programs.h"

#include "engine/core/FrameWork.h"
#include "engine/render/internal/FrameUniforms.h"

namespace tolvane {

namespace {

struct Source {
    std::string_view file;
    std::string_view define;
};

Source SourceOf(Shader shader) {
    switch (shader) {
    case Shader::Lit:
        break;
    case Shader::Facade:
        return {"facade.frag", "FACADE"};
    case Shader::CarPaint:
        return {"paint.frag", "CAR_PAINT"};
    case Shader::Glass:
        return {"glass.frag", "GLASS"};
    case Shader::Unlit:
        return {"unlit.frag", "UNLIT"};
    case Shader::Water:
        return {"water.frag", "WATER"};
    case Shader::MirrorFloor:
        return {"lit.frag", "MIRROR"};
    }
    return {"lit.frag", "LIT"};
}

// Glass with features 5, which is bits 0 and 2, gives GLASS, TEXTURED and CUTOUT, one define a
// line.
std::string DefinesOf(Variant variant) {
    // In the order of the feature bits.
    constexpr std::array Names{"TEXTURED", "GLOSSY",         "CUTOUT",         "BLENDED",
                               "LIVERY",   "STATIC_SHADOWS", "MOVING_SHADOWS", "INSTANCED"};
    std::string defines = fmt::format("#define {}\n", SourceOf(variant.shader).define);
    for (std::size_t bit = 0; bit < Names.size(); ++bit) {
        if (variant.features & (1 << bit)) {
            defines += fmt::format("#define {}\n", Names[bit]);
        }
    }
    return defines;
}

} // namespace

gl::Program LoadSceneProgram(std::string_view vertexFile, std::string_view fragmentFile, std::string_view defines) {
    gl::Program program(vertexFile, fragmentFile, defines);
    // A program that does not use the block has no index for it, and binding GL_INVALID_INDEX
    // would be a GL error.
    if (const GLuint block = glGetUniformBlockIndex(program.Name(), "Frame"); block != GL_INVALID_INDEX) {
        glUniformBlockBinding(program.Name(), block, FrameUniforms::Binding);
    }
    program.SetSampler("uSecondMap", TextureUnit::Second);
    program.SetSampler("uReflectionMap", TextureUnit::Reflection);
    program.SetSampler("uStaticShadowMap", TextureUnit::StaticShadow);
    program.SetSampler("uMovingShadowMap", TextureUnit::MovingShadow);
    program.SetSampler("uFarShadowMap", TextureUnit::FarShadow);
    return program;
}

// The reference stays good while other variants are added, as a map's nodes do not move, but not
// once ReleaseUnkept erases its entry.
const SurfacePrograms::Entry& SurfacePrograms::Get(Variant variant) {
    Entry& entry = _entries[variant];
    if (!entry.program) {
        const FrameWork::Timed compiling(FrameWork::Kind::ShaderCompile);
        entry.program = LoadSceneProgram("surface.vert", SourceOf(variant.shader).file, DefinesOf(variant));
        entry.model = entry.program.Uniform("uModel");
        entry.material = entry.program.Uniform("uMaterial");
        // Settled at compiling: asking for the variant again while keeping is on does not change
        // it.
        entry.kept = _keeping;
    }
    return entry;
}

void SurfacePrograms::ReleaseUnkept() {
    std::erase_if(_entries, [](const auto& entry) { return !entry.second.kept; });
}

} // namespace tolvane
