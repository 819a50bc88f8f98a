#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/OverlayPass.h"

namespace tolvane {

/// The three rows of a matrix, as model.glsl takes them.
using ModelRows = glm::mat3x4;
inline ModelRows RowsOf(const Mat4& matrix) {
    return glm::transpose(matrix);
}

/// Draws a run of a mesh's indices with the program in use. The mesh is uploaded first if it is new or has changed.
void DrawMesh(const Mesh& mesh, Mesh::SubMesh run, int instances, DrawStats& stats);

} // namespace tolvane
