#pragma once

#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

namespace tolvane {

/// Draws a mesh at its object's pose. Renderers that share a mesh and its materials are drawn as instances.
class MeshRenderer final : public Drawable {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> shape, std::shared_ptr<Material> material);
    MeshRenderer(std::shared_ptr<Mesh> shape, std::vector<std::shared_ptr<Material>> slots);

    std::shared_ptr<Mesh> mesh;
    /// Drawn in the place of `mesh`, with the same materials, once the eye is `coarseFrom` metres or more from this
    /// object. It has as many sub-meshes, and the bounds are still those of `mesh`. A static thing throws its shadow
    /// from `mesh` wherever the eye is, since the static shadows are kept while the eye comes nearer.
    std::shared_ptr<Mesh> coarseMesh;
    float coarseFrom = 0.0f;
    /// Counts `coarseFrom` to the nearest point of the bounds instead of to the object's origin, as the draw distance
    /// is counted: for something large, such as a cell of scenery, whose origin says nothing of how near it is.
    bool coarseFromBounds = false;

    /// The mesh, first replaced by a copy unless this renderer has made it: for dents and damage colours. Null without
    /// one.
    std::shared_ptr<Mesh> OwnMesh();

    Bounds WorldBounds() const override;
    /// The coarse mesh when it is due.
    Geometry GeometryFor(const View& view) override;
    Geometry CasterGeometryFor(const View& view) override;

private:
    Transient<std::weak_ptr<Mesh>> _ownMesh;
};

} // namespace tolvane
