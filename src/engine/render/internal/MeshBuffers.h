#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/OverlayPass.h"

namespace tolvane {

/// The three rows of a matrix, as model.glsl takes them.
using ModelRows = glm::mat3x4;
inline ModelRows RowsOf(const Mat4& matrix) {
    return glm::transpose(matrix);
}

/// Draws a run of a mesh's indices with the program in use, of a mesh in pieces only the pieces in the set, and the
/// few triangles between two of them unless `onlyThosePieces`. The mesh is uploaded first if it is new or has changed.
void DrawMesh(const Mesh& mesh, Mesh::SubMesh run, int instances, DrawStats& stats,
              Mesh::PieceSet pieces = Mesh::AllPieces, bool onlyThosePieces = false);

/// The pieces of a mesh whose boxes, moved by the matrix, pass the test; all of them for a mesh without pieces.
template <class Test>
Mesh::PieceSet PiecesWhere(const Mesh& mesh, const Mat4& model, Test passes) {
    if (mesh.pieces.empty()) {
        return Mesh::AllPieces;
    }
    Mesh::PieceSet set = 0;
    for (std::size_t i = 0; i < mesh.pieces.size(); ++i) {
        set |= passes(mesh.pieces[i].bounds.Transformed(model)) ? Mesh::PieceSet(1) << i : 0;
    }
    return set;
}

} // namespace tolvane
