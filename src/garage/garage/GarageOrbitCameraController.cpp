#include "garage/garage/GarageOrbitCameraController.h"

#include "engine/camera/OrbitFollow.h"

namespace tolvane {

void GarageOrbitCameraController::OnCreate() {
    SingletonComponent::OnCreate();
}

void GarageOrbitCameraController::OnFrame() {}

void GarageOrbitCameraController::FocusOnCar(const Vec3&, float, float, float, Ease, float) {}
void GarageOrbitCameraController::SnapOnCar(const Vec3&, float, float) {}
void GarageOrbitCameraController::FocusPitchZoom(float, float, float, float) {}
void GarageOrbitCameraController::FocusDefault(float) {}
void GarageOrbitCameraController::PlayKick(float, float) {}

} // namespace tolvane
