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
        bool kept = false; // compiled ahead, for every scene
    };

    const Entry& Get(Variant variant);
    /// Those compiled from now on are kept by ReleaseUnkept.
    void KeepFromNowOn(bool keep) { _keeping = keep; }
    /// Frees the variants compiled at a draw: what one scene alone draws. The next draw that needs one compiles it
    /// again.
    void ReleaseUnkept();
    int Count() const { return static_cast<int>(_entries.size()); }

private:
    std::map<Variant, Entry> _entries;
    bool _keeping = false;
};

} // namespace tolvane
