#include "engine/animation/SkinnedMesh.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

namespace tolvane {

void SkinnedMesh::Bind() {
    const Mat4 toObject = glm::inverse(GetTransform().Matrix());
    bindPoses.clear();
    for (const Ref<Transform>& bone : bones) {
        bindPoses.push_back(bone ? glm::inverse(toObject * bone->Matrix()) : Mat4(1.0f));
    }
}

void SkinnedMesh::OnFrameEnd() {
    if (renderer && renderer->IsWithinReach()) {
        Skin();
    }
}

void SkinnedMesh::Skin() {
    if (!source || !renderer || influences.size() != source->positions.size() || bindPoses.size() != bones.size()) {
        return;
    }
    const Mat4 toObject = glm::inverse(GetTransform().Matrix());
    _palette.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        _palette[i] = bones[i] ? toObject * bones[i]->Matrix() * bindPoses[i] : Mat4(1.0f);
    }

    if (!renderer->mesh || renderer->mesh.get() == source.get()) {
        renderer->mesh = std::make_shared<Mesh>(*source);
    }
    Mesh& bent = *renderer->mesh;
    const bool hasNormals = source->normals.size() == source->positions.size();
    bent.positions.resize(source->positions.size());
    bent.normals.resize(hasNormals ? source->normals.size() : 0);
    for (std::size_t v = 0; v < source->positions.size(); ++v) {
        const Influence& influence = influences[v];
        const std::size_t first = std::min<std::size_t>(influence.bones[0], _palette.size() - 1);
        const std::size_t second = std::min<std::size_t>(influence.bones[1], _palette.size() - 1);
        const Mat4 blended = _palette[first] * influence.weight + _palette[second] * (1.0f - influence.weight);
        bent.positions[v] = math::TransformPoint(blended, source->positions[v]);
        if (hasNormals) {
            bent.normals[v] = math::Normalized(math::TransformVector(blended, source->normals[v]));
        }
    }
    bent.MarkChanged();
}

} // namespace tolvane
