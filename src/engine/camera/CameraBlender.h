#pragma once

#include "engine/core/Transient.h"
#include "engine/math/Pose.h"
#include "engine/scene/Component.h"

namespace tolvane {

class VirtualCamera;

/// Makes the Camera of its object show the live VirtualCamera, and eases over when another one becomes live. It cuts to
/// the first shot after it is enabled, runs after every OnLateFrame, and keeps to unscaled time.
class CameraBlender final : public Component {
public:
    float blendSeconds = 0.75f; // 0 cuts

private:
    class Updater;

    struct Shot {
        Pose pose;
        float fieldOfView = 0.0f;
        Vec2 lensShift{0.0f};
    };
    struct State {
        Ref<VirtualCamera> live;
        std::optional<Shot> shown;
        Shot from;
        float progress = 1.0f;
    };

    void OnEnable() override;
    void OnDisable() override;

    void Show(VirtualCamera& live);

    Transient<State> _state;
};

} // namespace tolvane
