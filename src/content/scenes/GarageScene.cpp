#include "content/scenes/GarageScene.h"

#include "content/showroom/Showroom.h"
#include "engine/audio/SoundListener.h"
#include "engine/render/Camera.h"
#include "garage/garage/GarageManager.h"

namespace tolvane {
namespace {

void AddCamera() {
    constexpr Vec3 Aim{0.0f, 0.6f, 0.0f};
    SceneObject& eye = SceneObject::Create("GarageCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition(Aim + math::Euler(-9.0f, 38.0f, 0.0f) * math::Forward * 7.5f);
    eye.GetTransform().LookAt(Aim);
    eye.AddComponent<Camera>().fieldOfView = 30.0f;
    eye.AddComponent<SoundListener>();
}

void BuildGarage() {
    const Showroom showroom = BuildShowroom();
    AddCamera();
    SceneObject::Create("GarageManager").AddComponent<GarageManager>().spawnPoint = showroom.carSpot->GetTransform();
}

} // namespace

std::vector<Scene::Step> GarageSceneSteps() {
    return {BuildGarage};
}

} // namespace tolvane
