#pragma once

#include "engine/math/Pose.h"
#include "engine/scene/Component.h"

namespace tolvane {

class VirtualCamera;

/// Makes the Camera of its object show the live VirtualCamera, and eases over when another one becomes live. It cuts to
/// the first shot after it is enabled, runs after every other OnLateFrame, and keeps to unscaled time.
class CameraBlender final : public Component {
public:
    float blendSeconds = 0.75f; // 0 cuts

    bool IsBlending() const { return _state->progress < 1.0f; }

private:
    struct Shot {
        Pose pose;
        float fieldOfView = 0.0f;
    };
    struct State {
        Ref<VirtualCamera> live;
        std::optional<Shot> shown;
        Shot from;
        float progress = 1.0f;
    };

    void OnDisable() override;
    void OnLateFrame() override;

    Transient<State> _state;
};

} // namespace tolvane
