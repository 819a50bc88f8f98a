#include "engine/render/MeshRenderer.h"

#include "engine/scene/Transform.h"

namespace tolvane {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> shape, std::shared_ptr<Material> material)
    : MeshRenderer(std::move(shape), std::vector{std::move(material)}) {}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> shape, std::vector<std::shared_ptr<Material>> slots)
    : mesh(std::move(shape)) {
    materials = std::move(slots);
}

std::shared_ptr<Mesh> MeshRenderer::OwnMesh() {
    if (mesh && _ownMesh.lock() != mesh) {
        mesh = std::make_shared<Mesh>(*mesh);
        _ownMesh = mesh;
    }
    return mesh;
}

Bounds MeshRenderer::WorldBounds() const {
    if (_staticBounds) {
        return *_staticBounds;
    }
    const Bounds bounds = mesh ? mesh->LocalBounds().Transformed(GetTransform().Matrix()) : Bounds();
    // Until it runs, it may still be on its way to its place.
    if (isStatic && mesh && IsActiveAndEnabled()) {
        _staticBounds.emplace(bounds);
    }
    return bounds;
}

Drawable::Geometry MeshRenderer::GeometryFor(const View&) {
    return {mesh.get(), GetTransform().Matrix()};
}

} // namespace tolvane
