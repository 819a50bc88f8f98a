/*
 * Measures the box around an object's meshes by walking its renderers on each call, in the world
 * or in the object's own frame. The centre and the largest extent come from the world box, so they
 * depend on the object's pose.
 */
#include "vehicles/physics/Vexo_GetBounds.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace tolvane::Vexo_GetBounds {

Bounds GetBounds(const Transform& transform) {
    Bounds bounds;
    for (const MeshRenderer* renderer : transform.Object().GetComponentsInChildren<MeshRenderer>()) {
        bounds.Include(renderer->WorldBounds());
    }
    return bounds.IsEmpty() ? Bounds{transform.Position(), transform.Position()} : bounds;
}

Bounds GetLocalBounds(const Transform& transform) {
    const Mat4 toLocal = glm::inverse(transform.Matrix());
    Bounds bounds;
    for (const MeshRenderer* renderer : transform.Object().GetComponentsInChildren<MeshRenderer>()) {
        if (renderer->mesh) {
            // Each mesh box goes from its own frame straight to the object's. By way of the world
            // box, a turned object would get a larger one.
            bounds.Include(renderer->mesh->LocalBounds().Transformed(toLocal * renderer->GetTransform().Matrix()));
        }
    }
    return bounds.IsEmpty() ? Bounds{math::Zero, math::Zero} : bounds;
}

Vec3 GetBoundsCenter(const Transform& transform) {
    return GetBounds(transform).Center();
}

float MaxBoundsExtent(const Transform& transform) {
    const Vec3 extents = GetBounds(transform).Extents();
    return std::max({extents.x, extents.y, extents.z});
}

} // namespace tolvane::Vexo_GetBounds
