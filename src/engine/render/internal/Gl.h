#pragma once

#include "engine/math/Math.h"

#include <GLES3/gl3.h>

#include <span>
#include <string_view>
#include <utility>

namespace tolvane {

class Texture;

/// Owners of GL objects. All of it is for the main thread, while a Renderer exists.
namespace gl {

enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Program };

/// Owns one GL name. Assets outlive contexts, so a name of a context that has ended counts as none and is not deleted.
class Object {
public:
    Object() = default;
    explicit Object(Kind kind);
    Object(Object&& other) noexcept { *this = std::move(other); }
    Object& operator=(Object&& other) noexcept;
    ~Object();

    explicit operator bool() const;
    GLuint Name() const { return _name; }

private:
    Kind _kind = Kind::Buffer;
    GLuint _name = 0;
    int _context = 0;
};

/// Disowns every Object made so far; called when their context is about to end.
void ForgetContext();

/// A linked pair of shaders from assets/shaders. The sources leave out the version and the default precision, and may
/// `#include "other.glsl"`. Throws with the compiler's message.
class Program {
public:
    Program() = default;
    /// `Program("canvas.vert", "canvas.frag", "#define ROUND_MASK\n")`
    Program(std::string_view vertexFile, std::string_view fragmentFile, std::string_view defines = {});

    explicit operator bool() const { return static_cast<bool>(_program); }
    GLuint Name() const { return _program.Name(); }
    void Use() const { glUseProgram(Name()); }
    /// Look it up once and keep it.
    GLint Uniform(const char* name) const { return glGetUniformLocation(Name(), name); }
    /// Tells a sampler which texture unit it reads, and leaves the program in use.
    void SetSampler(const char* name, int unit) const;

private:
    Object _program;
};

/// Textures to draw into. Colour is 8-bit RGBA holding display values; nothing converts on reading or writing.
class Target {
public:
    enum class Planes { Color, MipmappedColor, ColorAndDepth, Shadow, WrappingShadow };

    /// Makes the textures anew unless they have that size already. True when it did.
    bool Resize(IVec2 size, Planes planes);
    /// Also sets the viewport to the whole target.
    void Bind() const;
    /// For passes that read the depth as a texture.
    void BindWithoutDepth() const;

    IVec2 Size() const { return _size; }
    GLuint Framebuffer() const { return _framebuffer.Name(); }
    GLuint ColorTexture() const { return _color.Name(); }
    GLuint DepthTexture() const { return _depth.Name(); }

private:
    IVec2 _size{};
    Object _framebuffer;
    Object _colorOnly;
    Object _color;
    Object _depth;
};

void BindTexture(int unit, GLuint name);
/// Uploads the texture first if it is new or has changed. Shaders read its bytes as they are: sRGB, straight alpha.
void BindTexture(int unit, const Texture& texture);

/// Gives the buffer bound to `target` new storage that holds `bytes`. The driver may run GL calls on a thread of its
/// own; it queues a call's data only up to a few kilobytes and waits for everything queued before a larger one, so a
/// larger fill goes in pieces into storage that no queued draw reads.
void FillBuffer(GLenum target, std::span<const std::byte> bytes, GLenum usage);
template <class Item>
void FillBuffer(GLenum target, std::span<const Item> items, GLenum usage) {
    FillBuffer(target, std::as_bytes(items), usage);
}

/// One triangle over the viewport, for programs that use "screen.vert".
void DrawScreenTriangle();

} // namespace gl
} // namespace tolvane
