/*
 * Picks the mesh and matrix to draw for each view, choosing between the full and the coarse mesh
 * by distance. The mesh may be shared until OwnMesh swaps in a private copy, and the bounds come
 * from the full mesh whichever is drawn.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/View.h"
#include "engine/scene/Transform.h"

namespace tolvane {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> shape, std::shared_ptr<Material> material)
    : MeshRenderer(std::move(shape), std::vector{std::move(material)}) {}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> shape, std::vector<std::shared_ptr<Material>> slots)
    : mesh(std::move(shape)) {
    materials = std::move(slots);
}

std::shared_ptr<Mesh> MeshRenderer::OwnMesh() {
    // The weak pointer names the copy made here, so a second call returns it, while a mesh
    // assigned since is copied afresh.
    if (mesh && _ownMesh.lock() != mesh) {
        mesh = std::make_shared<Mesh>(*mesh);
        _ownMesh = mesh;
    }
    return mesh;
}

Bounds MeshRenderer::WorldBounds() const {
    return mesh ? mesh->LocalBounds().Transformed(GetTransform().Matrix()) : Bounds();
}

Drawable::Geometry MeshRenderer::GeometryFor(const View& view) {
    const Mat4& model = GetTransform().Matrix();
    if (!coarseMesh) {
        return {mesh.get(), model};
    }
    const float distance =
        coarseFromBounds ? view.DistanceTo(WorldBounds()) : glm::distance(view.Eye(), Vec3(model[3]));
    return {distance >= coarseFrom ? coarseMesh.get() : mesh.get(), model};
}

Drawable::Geometry MeshRenderer::CasterGeometryFor(const View& view) {
    return isStatic ? Geometry{mesh.get(), GetTransform().Matrix()} : GeometryFor(view);
}

} // namespace tolvane
