/*
 * GL names are owned here, and shaders, textures, render targets and buffer fills are built on top
 * of that ownership. Each Object notes the context it was made in, and ForgetContext moves the
 * count on, so older objects test false from then on. Target::Resize and BindTexture use that test
 * to remake what was lost, without being told. Most helpers act on whatever is bound at the
 * moment, so the order of binding and setting matters throughout.
 */
#include "engine/render/internal/Gl.h"

#include "engine/core/Assets.h"
#include "engine/core/FrameWork.h"
#include "engine/render/Texture.h"

namespace tolvane::gl {

namespace {

// glTexStorage2D takes 6 levels only if the longer side has at least 32 pixels.
constexpr int MipmapLevels = 6; // of a target
// What the threaded driver copies into its queue with a call; it waits for the queue to empty before a larger one.
constexpr std::size_t QueuedPiece = 4096; // bytes

// Starts at 1, so the 0 of a default Object matches no context.
int currentContext = 1;

// Pastes each included file in place of its directive, its own includes already expanded. There
// are no guards: a file included twice appears twice.
std::string ExpandIncludes(std::string_view file) {
    constexpr std::string_view Directive = "#include \"";
    std::string source(Assets::Text(fmt::format("shaders/{}", file)));
    for (std::size_t at = source.find(Directive); at != std::string::npos; at = source.find(Directive, at)) {
        const std::size_t name = at + Directive.size();
        const std::size_t end = source.find('"', name);
        source.replace(at, end + 1 - at, ExpandIncludes(source.substr(name, end - name)));
    }
    return source;
}

void Attach(GLuint program, GLenum stage, std::string_view file, std::string_view defines) {
    // The version has to be the very first line of a GLSL ES shader, so it goes before the
    // defines.
    const std::string source = fmt::format("#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n"
                                           "precision highp sampler2DShadow;\n{}\n{}",
                                           defines, ExpandIncludes(file));
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader); // it lives on while attached

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        // A longer message is cut off at this size; GL ends it with a zero either way.
        std::array<char, 2048> message{};
        glGetShaderInfoLog(shader, message.size(), nullptr, message.data());
        throw std::runtime_error(fmt::format("Shader {} does not compile: {}", file, message.data()));
    }
}

void SetSampling(GLint minify, GLint magnify, GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Leaves the texture bound, which Resize relies on to change its sampling afterwards.
Object MakePlane(IVec2 size, GLenum format, GLint filter, int levels = 1) {
    Object texture(Kind::Texture);
    glBindTexture(GL_TEXTURE_2D, texture.Name());
    glTexStorage2D(GL_TEXTURE_2D, levels, format, size.x, size.y);
    SetSampling(levels > 1 ? GL_LINEAR_MIPMAP_NEAREST : filter, filter, GL_CLAMP_TO_EDGE);
    return texture;
}

// An empty Object has the name 0, which leaves that attachment out. The new framebuffer stays
// bound.
Object MakeFramebuffer(const Object& color, const Object& depth) {
    Object framebuffer(Kind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Name());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.Name(), 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.Name(), 0);
    return framebuffer;
}

// BindTexture casts a GpuCopy's upload to this type unchecked, so nothing else may be stored
// there.
struct UploadedTexture final : GpuCopy::Upload {
    Object texture{Kind::Texture};
};

// Fills the texture that is bound to the active unit; BindTexture binds it just before.
void Upload(const Texture& texture) {
    const TextureSampling& sampling = texture.Sampling();
    const FrameWork::Timed uploading(FrameWork::Kind::TextureUpload,
                                     std::size_t{4} * static_cast<std::size_t>(texture.Width() * texture.Height()));
    // Has to outlive the reference below, which points to it when the texture is packed.
    const Image unpacked = texture.IsPacked() ? texture.Unpacked() : Image();
    const Image& pixels = texture.IsPacked() ? unpacked : texture.Pixels();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.Pixels().data());
    if (sampling.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    // GL has copied the pixels by now, and nothing below reads them again.
    texture.OnUploaded();
    // Blending two mipmap levels would double the cost of a texture on a software renderer.
    const bool smooth = sampling.filter == TextureFilter::Smooth;
    const GLint magnify = smooth ? GL_LINEAR : GL_NEAREST;
    const GLint mipmapped = smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    SetSampling(sampling.mipmaps ? mipmapped : magnify, magnify,
                sampling.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

} // namespace

Object::Object(Kind kind) : _kind(kind), _context(currentContext) {
    switch (kind) {
    case Kind::Buffer:
        glGenBuffers(1, &_name);
        break;
    case Kind::VertexArray:
        glGenVertexArrays(1, &_name);
        break;
    case Kind::Texture:
        glGenTextures(1, &_name);
        break;
    case Kind::Framebuffer:
        glGenFramebuffers(1, &_name);
        break;
    case Kind::Program:
        _name = glCreateProgram();
        break;
    }
}

// Swapping hands the old name to the other object, whose destructor deletes it. A move into a new
// Object leaves the source empty.
Object& Object::operator=(Object&& other) noexcept {
    std::swap(_kind, other._kind);
    std::swap(_name, other._name);
    std::swap(_context, other._context);
    return *this;
}

Object::~Object() {
    // The name may be stale, and the same number may already stand for something else in the new
    // context.
    if (!*this) {
        return;
    }
    switch (_kind) {
    case Kind::Buffer:
        glDeleteBuffers(1, &_name);
        break;
    case Kind::VertexArray:
        glDeleteVertexArrays(1, &_name);
        break;
    case Kind::Texture:
        glDeleteTextures(1, &_name);
        break;
    case Kind::Framebuffer:
        glDeleteFramebuffers(1, &_name);
        break;
    case Kind::Program:
        glDeleteProgram(_name);
        break;
    }
}

Object::operator bool() const {
    return _name != 0 && _context == currentContext;
}

void ForgetContext() {
    ++currentContext;
}

// If a shader fails, the exception still destroys _program, which is complete by then, so the GL
// program is not leaked.
Program::Program(std::string_view vertexFile, std::string_view fragmentFile, std::string_view defines)
    : _program(Kind::Program) {
    Attach(Name(), GL_VERTEX_SHADER, vertexFile, defines);
    Attach(Name(), GL_FRAGMENT_SHADER, fragmentFile, defines);
    glLinkProgram(Name());

    GLint linked = GL_FALSE;
    glGetProgramiv(Name(), GL_LINK_STATUS, &linked);
    if (!linked) {
        std::array<char, 2048> message{};
        glGetProgramInfoLog(Name(), message.size(), nullptr, message.data());
        throw std::runtime_error(
            fmt::format("Shaders {} and {} do not link: {}", vertexFile, fragmentFile, message.data()));
    }
}

void Program::SetSampler(const char* name, int unit) const {
    // glUniform1i acts on the program in use, not on a named one.
    Use();
    glUniform1i(Uniform(name), unit);
}

bool Target::Resize(IVec2 size, Planes planes) {
    size = glm::max(size, 1);
    // Only the size is compared, so a target should keep to one kind of planes. After a context
    // change the framebuffer tests false and all is made again.
    if (_framebuffer && size == _size) {
        return false;
    }
    _size = size;
    glActiveTexture(GL_TEXTURE0);
    if (planes == Planes::Shadow || planes == Planes::WrappingShadow) {
        _depth = MakePlane(size, GL_DEPTH_COMPONENT16, GL_LINEAR);
        SetSampling(GL_LINEAR, GL_LINEAR, planes == Planes::Shadow ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        // GLES 3 filters a depth texture linearly only with comparison on. A shader then reads a
        // blend of passed and failed comparisons instead of a depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    } else {
        _color = MakePlane(size, GL_RGBA8, GL_LINEAR, planes == Planes::MipmappedColor ? MipmapLevels : 1);
    }
    if (planes == Planes::ColorAndDepth) {
        _depth = MakePlane(size, GL_DEPTH_COMPONENT24, GL_NEAREST);
        // A depth texture may not be read while it is attached for drawing, hence a second
        // framebuffer with the same colour alone.
        _colorOnly = MakeFramebuffer(_color, {});
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    _framebuffer = MakeFramebuffer(_color, _depth);
    return true;
}

void Target::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.Name());
    glViewport(0, 0, _size.x, _size.y);
}

// For ColorAndDepth targets only: the others have no such framebuffer, and the name 0 would bind
// the default one.
void Target::BindWithoutDepth() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _colorOnly.Name());
    glViewport(0, 0, _size.x, _size.y);
}

void FillBuffer(GLenum target, std::span<const std::byte> bytes, GLenum usage) {
    const auto size = static_cast<GLsizeiptr>(bytes.size());
    if (bytes.size() <= QueuedPiece) {
        glBufferData(target, size, bytes.data(), usage);
        return;
    }
    // Null data just reserves new storage, so draws still queued keep the old. 10000 bytes then
    // follow as 4096, 4096 and 1808.
    glBufferData(target, size, nullptr, usage);
    for (std::size_t at = 0; at < bytes.size(); at += QueuedPiece) {
        const std::span piece = bytes.subspan(at, std::min(QueuedPiece, bytes.size() - at));
        glBufferSubData(target, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(piece.size()), piece.data());
    }
}

void BindTexture(int unit, GLuint name) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, name);
}

void BindTexture(int unit, const Texture& texture) {
    GpuCopy& gpu = texture.Gpu();
    // The second test catches a texture whose context has ended. Marking the new one stale makes
    // the upload below run.
    if (!gpu.upload || !static_cast<UploadedTexture&>(*gpu.upload).texture) {
        gpu.upload = std::make_unique<UploadedTexture>();
        gpu.stale = true;
    }
    BindTexture(unit, static_cast<UploadedTexture&>(*gpu.upload).texture.Name());
    if (std::exchange(gpu.stale, false)) {
        Upload(texture);
    }
}

void DrawScreenTriangle() {
    // No attributes are supplied, so the vertex shader has to place the corners from gl_VertexID.
    glBindVertexArray(0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

} // namespace tolvane::gl
