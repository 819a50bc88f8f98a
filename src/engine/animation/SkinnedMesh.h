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
/// elbow instead of breaking there. It writes the renderer's own copy of the mesh once a frame, after the animators
/// and the IK rigs, and before drawing, while some camera is near enough to draw it; farther away the mesh keeps its
/// last pose, which is never seen.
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
    /// Writes the bent mesh into the renderer.
    void Skin();

private:
    void OnFrameEnd() override;

    Transient<std::vector<Mat4>> _palette;
};

} // namespace tolvane
