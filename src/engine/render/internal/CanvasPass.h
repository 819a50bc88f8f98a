/*
 * Owns the GL objects, atlas and meshes for drawing canvases, in the scene or on the screen, along
 * one shared upload and draw path.
 */
#pragma once

#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/GlyphAtlas.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/internal/Gl.h"

#include <array>

namespace tolvane {

/// Draws the canvases.
class CanvasPass final : public OverlayPass {
public:
    // Needs a live GL context, as the members already create GL names.
    CanvasPass();

    void DrawInScene(const SceneView& view, DrawStats& stats) override;
    void DrawOnScreen(IVec2 size, DrawStats& stats) override;

private:
    // The locations belong to this program alone and are looked up again whenever it is compiled.
    struct Variant {
        gl::Program program;
        GLint toClip = -1;
        GLint maskBox = -1;
        GLint maskRadius = -1;
    };

    void Submit(const CanvasMesh& mesh, const Mat4& toClip, DrawStats& stats);
    void UploadGeometry(const CanvasMesh& mesh);
    void UploadAtlas();
    void Apply(const CanvasMesh::State& state, const Mat4& toClip);
    const Variant& VariantFor(const CanvasMesh::State& state);

    GlyphAtlas _atlas;
    CanvasMesh _worldMesh{false};
    CanvasMesh _screenMesh{true};
    // Scratch for joining the batches' indices; being a member, it keeps its memory between
    // submissions.
    std::vector<std::uint32_t> _indices;
    std::array<Variant, 8> _variants; // each paint, without and with a round mask
    gl::Object _vertexArray{gl::Kind::VertexArray};
    gl::Object _vertexBuffer{gl::Kind::Buffer};
    gl::Object _indexBuffer{gl::Kind::Buffer};
    gl::Object _atlasTexture{gl::Kind::Texture};
};

} // namespace tolvane
