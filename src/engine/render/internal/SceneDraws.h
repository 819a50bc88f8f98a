#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/internal/MeshBuffers.h"
#include "engine/render/internal/Programs.h"

namespace tolvane {

/// The draws of one view: put in a good order, joined into instanced draws, and sent with few changes of state.
/// It points at meshes and textures, which must last until it has been drawn.
class SceneDraws {
public:
    /// Fewer repeats than this are drawn one by one.
    static constexpr std::size_t MinInstances = 4;

    struct Draw {
        const Mesh* mesh = nullptr;
        Mesh::SubMesh run;
        Mesh::PieceSet pieces = Mesh::AllPieces; // of a mesh in pieces, those in view
        Surface surface;
        Mat4 model;
        int order = 0;
        float distance = 0.0f;
        const Drawable* source = nullptr;
    };

    void Clear() { _draws.clear(); }
    void Add(const Draw& draw) { _draws.push_back(draw); }
    void Sort();

    /// Grouped by shader variant, as changing it costs more than shading a hidden pixel, and near to far within each.
    /// `mirror` is the texture that a mirroring floor shows.
    void DrawOpaque(SurfacePrograms& programs, GLuint mirror, DrawStats& stats) const;
    /// Decals first, then far to near.
    void DrawBlended(SurfacePrograms& programs, DrawStats& stats) const;
    /// For measuring, after the scene is drawn: sends each draw again on its own against the finished depth, with
    /// nothing written, and tells whether any of its pixels would have passed. `culled` marks them all.
    void MeasureSeen(SurfacePrograms& programs, bool culled, std::vector<Renderer::SeenDraw>& seen) const;

private:
    struct Entry {
        const Draw* draw;
        float distance; // shared by the repeats of one mesh, which keeps them together
    };

    static void GroupRepeats(std::span<Entry> entries);
    static void Send(std::span<const Entry> entries, SurfacePrograms& programs, GLuint mirror, DrawStats& stats);

    std::vector<Draw> _draws;
    std::vector<Entry> _opaque;
    std::vector<Entry> _blended;
};

} // namespace tolvane
