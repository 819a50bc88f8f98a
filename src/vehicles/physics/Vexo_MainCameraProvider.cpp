/*
 * Caches one camera in a `System` that compares it with the drawn one at the output phase. Changes
 * of camera go through `Adopt`, which announces a new camera but stores a null one silently. A
 * lookup refills the cache when the camera is gone or inactive, even after `Cleanup`, which stops
 * only the watching.
 */
#include "vehicles/physics/Vexo_MainCameraProvider.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/System.h"

namespace tolvane {
namespace {

class MainCameraWatch final : public System {
public:
    void Adopt(Camera* camera) {
        const bool changed = camera != cachedCamera.Get();
        // Stored before the announcement, so that a listener asking for `MainCamera()` does not
        // get the previous one.
        cachedCamera = camera;
        if (changed && camera) {
            Vexo_MainCameraProvider::OnMainCameraChanged(*camera);
        }
    }

    Ref<Camera> cachedCamera;
    bool watching = true;

private:
    void Run(Phase phase) override {
        Camera* drawn = watching && phase == Phase::Output ? Camera::Main() : nullptr;
        if (drawn && drawn->Object().Tag() == Vexo_MainCameraProvider::Tag) {
            Adopt(drawn);
        }
    }
};

} // namespace

Camera* Vexo_MainCameraProvider::MainCamera() {
    auto& watch = System::Get<MainCameraWatch>();
    if (!watch.cachedCamera || !watch.cachedCamera->Object().IsActiveInHierarchy()) {
        // Announced like any other change: the watch would find nothing new, and listeners would keep the old camera.
        watch.Adopt(Camera::Main());
    }
    return watch.cachedCamera.Get();
}

void Vexo_MainCameraProvider::ForceRefresh() {
    System::Get<MainCameraWatch>().Adopt(Camera::Main());
}

void Vexo_MainCameraProvider::Initialize() {
    System::Get<MainCameraWatch>().watching = true;
}

void Vexo_MainCameraProvider::Cleanup() {
    auto& watch = System::Get<MainCameraWatch>();
    watch.watching = false;
    watch.cachedCamera = nullptr;
}

} // namespace tolvane
