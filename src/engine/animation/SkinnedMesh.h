#pragma once

#include "engine/core/Transient.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tolvane {

class Mesh;
class MeshRenderer;

/// Bends a mesh with bones: every vertex follows up to two of them by its weights, so that a sleeve creases at the
/// elbow instead of breaking there. It writes a copy of the mesh of its own into the renderer just before a frame is
/// drawn, if the bones have moved since it last did and some camera is near enough to draw it; farther away the mesh
/// keeps its last pose, which is never seen. A game that draws nothing, as a simulation without a screen, never pays
/// for it.
///
/// `source` is modelled in the bind pose, in the space of this component's object, and `Bind` takes the bones' poses
/// at that moment as the bind pose. A skin of a few thousand vertices costs tens of microseconds, and its upload as
/// much again.
class SkinnedMesh final : public Component {
public:
    struct Influence {
        std::array<std::uint16_t, 2> bones{}; // indices into `bones`
        float weight = 1.0f;                  // of the first; the second takes the rest
    };

    std::shared_ptr<const Mesh> source;
    std::vector<Influence> influences; // one a vertex of `source`
    std::vector<Ref<Transform>> bones;
    /// From this object's space to each bone's, as the bones stood when the skin was bound.
    std::vector<Mat4> bindPoses;
    Ref<MeshRenderer> renderer;

    /// Takes the bones' present poses, relative to this object, as the pose that `source` was modelled in.
    void Bind();
    /// Writes the bent mesh into the renderer now, whether or not the bones moved.
    void Skin();

    /// Brings up to date every enabled skin that a camera is near enough to draw and whose bones have moved, leaving
    /// out those on a level of detail that the main camera neither shows nor has throw a shadow. Whoever draws a frame
    /// calls it first.
    static void SkinForDrawing();

private:
    void OnEnable() override;
    void OnDisable() override;

    bool IsReady() const;
    /// The bones' present poses against the bind pose, in this object's space.
    void MakePalette();
    void Bend();

    Transient<std::vector<Mat4>> _palette;
    Transient<std::vector<Mat4>> _bentPalette; // what the renderer's mesh shows; empty until it shows anything
    Transient<std::weak_ptr<Mesh>> _bent;      // the copy in the renderer that this skin writes
};

} // namespace tolvane
