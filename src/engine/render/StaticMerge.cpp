/*
 * Sorts the submeshes of eligible static renderers by ground cell and look, and appends each to
 * the one mesh of its group. The first submesh of a group also creates the child object that draws
 * it. A renderer is switched off only after all its submeshes have been copied, so nothing is
 * drawn twice.
 */
#include "engine/render/StaticMerge.h"

#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

namespace {

// The key of a merged mesh. Materials compare by pointer, so two separate materials with equal
// contents stay apart.
struct Look {
    int cellX;
    int cellZ;
    std::shared_ptr<Material> material;
    int layer;
    Shadows shadows;
    float drawDistance;

    auto operator<=>(const Look&) const = default;
};

std::set<const Drawable*> GroupedRenderers(const SceneObject& root) {
    std::set<const Drawable*> grouped;
    for (const LodGroup* group : root.GetComponentsInChildren<LodGroup>()) {
        for (const LodGroup::Level& level : group->levels) {
            std::ranges::transform(level.renderers, std::inserter(grouped, grouped.end()), &Ref<Drawable>::Get);
        }
    }
    return grouped;
}

bool HasProperties(const Drawable& drawable) {
    bool any = !drawable.Properties().IsEmpty();
    // A block on a single slot is enough to keep the whole renderer out of the merge.
    for (int slot = 0; slot < std::ssize(drawable.materials); ++slot) {
        any = any || !drawable.Properties(slot).IsEmpty();
    }
    return any;
}

} // namespace

int MergeStaticMeshes(SceneObject& root, float cellSize) {
    const std::set<const Drawable*> grouped = GroupedRenderers(root);
    const Mat4 toRoot = glm::inverse(root.GetTransform().Matrix());

    std::map<Look, std::shared_ptr<Mesh>> merged;
    for (MeshRenderer* part : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!part->isStatic || !part->IsEnabled() || !part->mesh || grouped.contains(part) || HasProperties(*part)) {
            continue;
        }
        // The centre of the bounds picks the cell, so a part that straddles a border goes whole
        // into one. With cells of 64, a centre at x = -10 gives -0.16 and floors to cell -1, while
        // x = 10 falls in cell 0.
        const Vec3 cell = part->WorldBounds().Center() / cellSize;
        for (int slot = 0; slot < part->mesh->SubMeshCount(); ++slot) {
            const Look look{math::FloorToInt(cell.x),
                            math::FloorToInt(cell.z),
                            part->SharedMaterial(slot),
                            part->Object().Layer(),
                            part->shadows,
                            part->drawDistance};
            std::shared_ptr<Mesh>& mesh = merged[look];
            if (!mesh) {
                mesh = std::make_shared<Mesh>();
                SceneObject& holder = root.AddChild(fmt::format("Cell {} {}", look.cellX, look.cellZ));
                holder.SetLayer(look.layer);
                // The renderer shares the mesh while it is still empty; later parts with the same
                // look append to that same mesh.
                MeshRenderer& renderer = holder.AddComponent<MeshRenderer>(mesh, look.material);
                renderer.isStatic = true;
                renderer.shadows = look.shadows;
                renderer.drawDistance = look.drawDistance;
            }
            // Vertices go from the part's space through the world into the root's, whose child
            // draws them.
            mesh->Append(*part->mesh, slot, toRoot * part->GetTransform().Matrix());
        }
        part->SetEnabled(false);
    }
    return static_cast<int>(merged.size());
}

} // namespace tolvane
