#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/GpuCopy.h"

#include <optional>
#include <vector>

namespace tolvane {

/// Triangles as plain arrays. Fill them, share the mesh by std::shared_ptr, and copy it for one of your own.
/// The front of triangle (a, b, c) is the side that cross(b - a, c - a) points to: clockwise, seen from outside.
/// Whoever writes to a mesh that is already in use calls MarkChanged afterwards.
class Mesh {
public:
    /// A run of `indices` that is drawn with one material.
    struct SubMesh {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;   // one a vertex, or none for "up"
    std::vector<Vec2> uvs;       // one a vertex, or none; (0, 0) is the bottom left of a texture
    std::vector<Color32> colors; // one a vertex, or none for white; sRGB
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes; // none means one that covers all indices

    /// A run of triangles that lie together, with the vertices that only they use. A view leaves out the pieces that it
    /// can't show, so a large merged mesh costs what is in sight of it rather than all of it.
    struct Piece {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        Bounds bounds;
    };
    /// One bit for each piece, in order.
    using PieceSet = std::uint64_t;
    static constexpr int MostPieces = 64;
    static constexpr PieceSet AllPieces = ~PieceSet(0);
    /// In the order of their indices. None means that the mesh is drawn whole. Whoever changes the indices clears them.
    std::vector<Piece> pieces;

    // Simple shapes around the origin.
    static Mesh Box(const Vec3& size);
    /// Level and facing up, with texture coordinates 0..1.
    static Mesh Plane(const Vec2& size);
    static Mesh Sphere(float radius, int segments = 24);

    int VertexCount() const { return static_cast<int>(positions.size()); }
    int TriangleCount() const;
    int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh SubMeshAt(int index) const;
    /// The box around the positions, as of the last MarkChanged.
    const Bounds& LocalBounds() const;

    /// Has the bounds measured and the arrays uploaded again when they are next needed.
    void MarkChanged();
    /// Empties every array but keeps its memory.
    void Clear();
    /// Smooth over the triangles that share a vertex, so creases made of split vertices stay.
    void RecalculateNormals();
    /// Makes vertices that are alike in every array one, and points the triangles at it: the driver transforms a vertex
    /// once however many triangles share it. Nothing drawn changes. Returns how many vertices went.
    int JoinEqualVertices();
    /// A stand-in for far off: the vertices in each cube of `cellSize` that face alike and are of much the same colour
    /// become one, at their mean, and the triangles that this closes up go. Sub-meshes stay as they were. The faces of
    /// a flat-shaded solid face apart and stay, an edge between two colours stays where it was, and parts thinner than
    /// a cell may close up.
    Mesh Coarsened(float cellSize) const;
    /// Sorts the triangles of a mesh of one sub-mesh into pieces on a grid over the ground of about `size` a side (of
    /// at most eight by eight), each with vertices of its own: those shared between pieces are copied. Within a piece,
    /// triangles keep their order. Returns how many pieces there are; none when the mesh fits in one.
    int GroupIntoPieces(float size);
    /// The triangles of the pieces in the set within the run; all of the run's for a mesh without pieces.
    int TrianglesOf(SubMesh run, PieceSet set) const;
    /// Adds one sub-mesh of another mesh, moved by the matrix, to the end of the arrays. `subMeshes` is left alone.
    void Append(const Mesh& other, int subMesh, const Mat4& matrix);

    /// For a mesh that nothing reads or changes once it is first drawn, such as the city's merged scenery: its arrays
    /// are freed once uploaded, so that only the driver holds them. Its bounds, sub-meshes and triangle count stay; a
    /// later GL context has nothing to upload, and draws nothing of it.
    void KeepArraysOnlyUntilUploaded() { _releaseOnUpload = true; }
    bool ArraysReleased() const { return _released; }
    /// Called by the renderer once it holds a copy of the arrays.
    void OnUploaded() const;

    GpuCopy& Gpu() const { return _gpu; }

private:
    bool _releaseOnUpload = false;
    mutable bool _released = false;
    mutable std::uint32_t _releasedIndexCount = 0;
    mutable std::optional<Bounds> _bounds;
    mutable GpuCopy _gpu;
};

} // namespace tolvane
