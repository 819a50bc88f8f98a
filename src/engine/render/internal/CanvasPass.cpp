/*
 * Canvases are painted into a mesh, either for a view of the scene or for the whole screen, and
 * both meshes go through Submit. It sends the changed atlas rows first, then the geometry, then
 * draws batch by batch, with Apply choosing the shader variant, texture and clipping for each. The
 * atlas must be uploaded after painting and before drawing, as painting is what may add glyphs to
 * it. Both kinds share one vertex array and its two buffers, refilled on each submission.
 */
#include "engine/render/internal/CanvasPass.h"

#include "engine/canvas/CanvasTree.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <string>

namespace tolvane {

namespace {

using Vertex = CanvasMesh::Vertex;

// Indexed by the value of CanvasMesh::Paint, so the order here has to follow that enum.
constexpr std::array PaintDefines = {"", "#define SHAPE\n", "#define SHAPE\n#define PICTURE\n", "#define GLYPH\n"};

const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr): GL takes offsets as pointers
}

// Locations count up from 0 in the order of the calls, which must match the inputs of the vertex
// shader. Byte attributes are normalised: a colour byte of 255 arrives as 1.0.
void DescribeVertices() {
    GLuint location = 0;
    const auto attribute = [&location](GLint count, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, count, type, type == GL_UNSIGNED_BYTE, sizeof(Vertex), BufferOffset(offset));
    };
    attribute(3, GL_FLOAT, offsetof(Vertex, position));
    attribute(2, GL_FLOAT, offsetof(Vertex, local));
    attribute(2, GL_FLOAT, offsetof(Vertex, uv));
    attribute(4, GL_FLOAT, offsetof(Vertex, shape));
    attribute(2, GL_FLOAT, offsetof(Vertex, edge));
    attribute(4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    attribute(4, GL_UNSIGNED_BYTE, offsetof(Vertex, outlineColor));
    attribute(4, GL_UNSIGNED_BYTE, offsetof(Vertex, glowColor));
}

} // namespace

CanvasPass::CanvasPass() {
    glBindVertexArray(_vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer.Name());
    // The vertex array records this binding, so it has to be made while the array is bound.
    // UploadGeometry then gets the index buffer back just by binding the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer.Name());
    DescribeVertices();
    glBindVertexArray(0);

    gl::BindTexture(0, _atlasTexture.Name());
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_R8, GlyphAtlas::Size, GlyphAtlas::Size);
    // The default minifying filter wants mipmaps; with a single level the texture would count as
    // incomplete and read as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void CanvasPass::DrawInScene(const SceneView& view, DrawStats& stats) {
    CanvasTree::PaintWorld(_worldMesh, _atlas, view.eye, view.farClip, view.layerMask);
    Submit(_worldMesh, view.viewProjection, stats);
}

void CanvasPass::DrawOnScreen(IVec2 size, DrawStats& stats) {
    _atlas.RecycleIfFull();
    CanvasTree::PaintScreen(_screenMesh, _atlas);
    // Canvas units are pixels from the lower left: on a screen 800 wide, x = 200 lands at -0.5.
    Mat4 toClip = glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y));
    toClip[2] = Vec4(0.0f); // a rectangle that is turned out of the screen's plane must not be clipped
    toClip[3].z = 0.0f;
    Submit(_screenMesh, toClip, stats);
}

void CanvasPass::Submit(const CanvasMesh& mesh, const Mat4& toClip, DrawStats& stats) {
    if (mesh.Batches().empty()) {
        return;
    }
    UploadAtlas();
    UploadGeometry(mesh);
    // The shader's colour counts as already multiplied by its alpha, so a colour with alpha 0
    // simply adds light.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    std::size_t first = 0;
    for (const CanvasMesh::Batch& batch : mesh.Batches()) {
        Apply(batch.state, toClip);
        const auto count = static_cast<GLsizei>(batch.indices.size());
        // The batches lie end to end in one index buffer. After a first batch of 6 indices the
        // second starts at byte 24.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, BufferOffset(first * sizeof(std::uint32_t)));
        first += batch.indices.size();
        stats.draws += 1;
        stats.triangles += count / 3;
    }
    // The last batch may have left its clip on, which would cut whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
}

void CanvasPass::UploadGeometry(const CanvasMesh& mesh) {
    _indices.clear();
    for (const CanvasMesh::Batch& batch : mesh.Batches()) {
        _indices.insert(_indices.end(), batch.indices.begin(), batch.indices.end());
    }
    glBindVertexArray(_vertexArray.Name());
    // Unlike the index buffer, this binding is not part of the vertex array and must be made again
    // before filling.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer.Name());
    gl::FillBuffer(GL_ARRAY_BUFFER, mesh.Vertices(), GL_STREAM_DRAW);
    gl::FillBuffer(GL_ELEMENT_ARRAY_BUFFER, std::span<const std::uint32_t>(_indices), GL_STREAM_DRAW);
}

void CanvasPass::UploadAtlas() {
    const GlyphAtlas::Rows rows = _atlas.TakeChangedRows();
    if (rows.count > 0) {
        gl::BindTexture(0, _atlasTexture.Name());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, GlyphAtlas::Size, rows.count, GL_RED, GL_UNSIGNED_BYTE,
                        &_atlas.Texels()[static_cast<std::size_t>(rows.first) * GlyphAtlas::Size]);
    }
}

void CanvasPass::Apply(const CanvasMesh::State& state, const Mat4& toClip) {
    const Variant& variant = VariantFor(state);
    variant.program.Use();
    glUniformMatrix4fv(variant.toClip, 1, GL_FALSE, glm::value_ptr(toClip));

    if (state.texture) {
        gl::BindTexture(0, *state.texture);
    } else if (state.paint == CanvasMesh::Paint::Glyph) {
        gl::BindTexture(0, _atlasTexture.Name());
    }

    const CanvasMesh::Clip& clip = state.clip;
    // The same test picks the ROUND_MASK variant, so these uniforms are set just where they are
    // used. The box goes in as centre and half size: 10 to 50 becomes 30 and 20.
    if (clip.cornerRadius > 0.0f) {
        glUniform4fv(variant.maskBox, 1, glm::value_ptr(Vec4(clip.roundedBox.Center(), clip.roundedBox.Size() * 0.5f)));
        glUniform1f(variant.maskRadius, clip.cornerRadius);
    }
    if (clip.bounds) {
        // Each edge is rounded by itself, so clips that share an edge still meet: 10.4 to 50.6
        // becomes 10 to 51, a width of 41.
        const IVec2 min(glm::round(clip.bounds->Min()));
        const IVec2 max(glm::round(clip.bounds->Max()));
        glEnable(GL_SCISSOR_TEST);
        glScissor(min.x, min.y, max.x - min.x, max.y - min.y);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

const CanvasPass::Variant& CanvasPass::VariantFor(const CanvasMesh::State& state) {
    const auto paint = static_cast<std::size_t>(state.paint);
    const bool hasRoundMask = state.clip.cornerRadius > 0.0f;
    // Two slots for each paint: paint 2 with a round mask is slot 5.
    Variant& variant = _variants[2 * paint + (hasRoundMask ? 1 : 0)];
    // Compiled on first use, and again after the context has changed, since the program then tests
    // false.
    if (!variant.program) {
        const std::string defines = std::string(PaintDefines[paint]) + (hasRoundMask ? "#define ROUND_MASK\n" : "");
        variant.program = gl::Program("canvas.vert", "canvas.frag", defines);
        variant.program.SetSampler("uTexture", 0);
        // Relies on SetSampler having left this program in use.
        glUniform1f(variant.program.Uniform("uFieldPerUv"), 0.5f * GlyphAtlas::Size / GlyphAtlas::Reach);
        variant.toClip = variant.program.Uniform("uToClip");
        variant.maskBox = variant.program.Uniform("uMaskBox");
        variant.maskRadius = variant.program.Uniform("uMaskRadius");
    }
    return variant;
}

} // namespace tolvane
