/*
 * Once a frame, in the Cameras phase, solves the enabled virtual cameras and then has each blender
 * show the live one. A blender keeps the shot it last showed and starts the next blend from there.
 * Without a live camera or a blender nothing is solved.
 */
#include "engine/camera/CameraBlender.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/render/ActiveSet.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/System.h"

namespace tolvane {

class CameraBlender::Updater final : public System {
    void Run(Phase phase) override {
        VirtualCamera* live = phase == Phase::Cameras ? VirtualCamera::Live() : nullptr;
        if (!live || ActiveSet<CameraBlender>::All().empty()) {
            return;
        }
        // Cameras that are not live are solved too, so their damping is up to date when one takes
        // over. This comes before Show, which reads the live camera's pose.
        for (VirtualCamera* camera : ActiveSet<VirtualCamera>::All()) {
            camera->Solve(Time::UnscaledDelta());
        }
        for (CameraBlender* blender : ActiveSet<CameraBlender>::All()) {
            blender->Show(*live);
        }
    }
};

void CameraBlender::OnEnable() {
    System::Get<Updater>();
    ActiveSet<CameraBlender>::Add(*this);
}

void CameraBlender::OnDisable() {
    ActiveSet<CameraBlender>::Remove(*this);
    // With no shown shot left, the next Show cuts.
    static_cast<State&>(_state) = {};
}

void CameraBlender::Show(VirtualCamera& live) {
    if (_state.live != &live) {
        _state.live = &live;
        // From what is on the screen, so that a blend that interrupts another does not jump.
        _state.from = _state.shown.value_or(Shot());
        _state.progress = _state.shown ? 0.0f : 1.0f;
    }
    _state.progress =
        blendSeconds > 0.0f ? std::min(_state.progress + Time::UnscaledDelta() / blendSeconds, 1.0f) : 1.0f;

    // With a blend of 0.75 s, 0.25 s in, progress is 1/3 and t about 0.26. The target is read anew
    // each frame, so a camera that moves during the blend is still met at its end.
    const float t = math::SmoothStep(0.0f, 1.0f, _state.progress);
    const Pose target = live.GetTransform().GetPose();
    const Shot& from = _state.from;
    _state.shown =
        Shot{{math::Lerp(from.pose.position, target.position, t), math::Slerp(from.pose.rotation, target.rotation, t)},
             math::Lerp(from.fieldOfView, live.fieldOfView, t),
             math::Lerp(from.lensShift, live.lensShift, t)};

    GetTransform().SetPose(_state.shown->pose);
    if (Camera* camera = Object().GetComponent<Camera>()) {
        camera->fieldOfView = _state.shown->fieldOfView;
        camera->lensShift = _state.shown->lensShift;
    }
}

} // namespace tolvane
