#pragma once

#include "engine/render/internal/Gl.h"
#include "engine/render/internal/Surface.h"

#include <map>

namespace tolvane {

/// Each sampler of the scene's shaders always reads the same texture unit.
namespace TextureUnit {
enum : int { Base, Second, Reflection, StaticShadow, MovingShadow, FarShadow };
} // namespace TextureUnit

/// A program with its `Frame` block and its samplers connected.
gl::Program LoadSceneProgram(std::string_view vertexFile, std::string_view fragmentFile, std::string_view defines = {});

/// The variants of the surface shaders, each compiled when it is first asked for.
class SurfacePrograms {
public:
    struct Entry {
        gl::Program program;
        GLint model = -1;
        GLint material = -1;
    };

    const Entry& Get(Variant variant);

private:
    std::map<Variant, Entry> _entries;
};

} // namespace tolvane
