/*
 * Deforms a copy of the source mesh with one matrix per bone. Bind stores the inverse bind poses,
 * MakePalette combines them with the present bones, and Bend writes the blended vertices into the
 * renderer's mesh. SkinForDrawing compares the new palette with the one last bent to spare unmoved
 * skins that work, so Bind has to run before a skin with bones can be drawn bent.
 */
#include "engine/animation/SkinnedMesh.h"

#include "engine/render/ActiveSet.h"
#include "engine/render/Camera.h"
#include "engine/render/LodGroup.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

namespace tolvane {

void SkinnedMesh::Bind() {
    const Mat4 toObject = glm::inverse(GetTransform().Matrix());
    bindPoses.clear();
    for (const Ref<Transform>& bone : bones) {
        // A missing bone still gets a matrix, which keeps the indices in step with `bones`.
        bindPoses.push_back(bone ? glm::inverse(toObject * bone->Matrix()) : Mat4(1.0f));
    }
}

void SkinnedMesh::OnEnable() {
    ActiveSet<SkinnedMesh>::Add(*this);
}

void SkinnedMesh::OnDisable() {
    ActiveSet<SkinnedMesh>::Remove(*this);
}

void SkinnedMesh::SkinForDrawing() {
    // The levels are chosen as the frame will choose them, so that a level that has just come into view is bent too.
    if (const Camera* camera = Camera::Main()) {
        const Vec3 eye = camera->CurrentView().Eye();
        for (LodGroup* group : ActiveSet<LodGroup>::All()) {
            group->Choose(eye);
        }
    }
    for (SkinnedMesh* skin : ActiveSet<SkinnedMesh>::All()) {
        if (!skin->IsReady() || !skin->renderer->IsWithinReach()) {
            continue;
        }
        if (const Drawable::Detail& detail = skin->renderer->detail;
            detail.grouped && !detail.shown && !detail.throwsShadow) {
            continue;
        }
        skin->MakePalette();
        // The second test catches a renderer whose mesh was replaced from outside. A change to the
        // influences alone is not noticed here; Skin bends regardless.
        if (skin->_palette != skin->_bentPalette || skin->renderer->mesh != skin->_bent.lock()) {
            skin->Bend();
        }
    }
}

void SkinnedMesh::Skin() {
    if (IsReady()) {
        MakePalette();
        Bend();
    }
}

bool SkinnedMesh::IsReady() const {
    return source && renderer && influences.size() == source->positions.size() && bindPoses.size() == bones.size();
}

void SkinnedMesh::MakePalette() {
    const Mat4 toObject = glm::inverse(GetTransform().Matrix());
    _palette.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        // At the bind pose the product is the identity, up to rounding, and the vertices stay
        // where they were modelled.
        _palette[i] = bones[i] ? toObject * bones[i]->Matrix() * bindPoses[i] : Mat4(1.0f);
    }
}

void SkinnedMesh::Bend() {
    std::shared_ptr<Mesh> bent = _bent.lock();
    if (!bent || renderer->mesh != bent) {
        // A copy of the renderer that came with a copy of this object would otherwise share the original's mesh.
        bent = std::make_shared<Mesh>(*source);
        renderer->mesh = bent;
        // A weak reference, so that the skin does not keep the mesh alive once the renderer has
        // let go of it.
        _bent = bent;
    }
    const bool hasNormals = source->normals.size() == source->positions.size();
    bent->positions.resize(source->positions.size());
    bent->normals.resize(hasNormals ? source->normals.size() : 0);
    for (std::size_t v = 0; v < source->positions.size(); ++v) {
        const Influence& influence = influences[v];
        // An index past the end follows the last bone: with 20 bones, 25 reads matrix 19.
        const std::size_t first = std::min<std::size_t>(influence.bones[0], _palette.size() - 1);
        const std::size_t second = std::min<std::size_t>(influence.bones[1], _palette.size() - 1);
        const Mat4 blended = _palette[first] * influence.weight + _palette[second] * (1.0f - influence.weight);
        bent->positions[v] = math::TransformPoint(blended, source->positions[v]);
        if (hasNormals) {
            // Blending two rotations shortens vectors, so the normal is brought back to unit
            // length.
            bent->normals[v] = math::Normalized(math::TransformVector(blended, source->normals[v]));
        }
    }
    bent->MarkChanged();
    _bentPalette.assign(_palette.begin(), _palette.end());
}

} // namespace tolvane
