/*
 * Places the cinematic view from the clock alone, so no angle is carried from frame to frame. The
 * object sits at the car and turns, which swings its offset pivot round the circle.
 */
#include "vehicles/physics/Vexo_CinematicCamera.h"

#include "engine/core/Time.h"
#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {
namespace {

constexpr float Radius = 6.5f;    // m
constexpr float TurnRate = 18.0f; // degrees a second

} // namespace

void Vexo_CinematicCamera::OnCreate() {
    if (!pivot) {
        pivot = Object().AddChild("Pivot", math::Back * Radius);
    }
}

void Vexo_CinematicCamera::Follow(const Vexo_CarControllerV4& car) {
    targetPosition = car.GetTransform().Position() + math::Up * 0.7f;
    // The pitch sways between 4 and 16 degrees, once in about 12.6 seconds; a full turn takes 20.
    const float pitch = 10.0f + 6.0f * std::sin(Time::Now() * 0.5f);
    GetTransform().SetPose({targetPosition, math::Euler(pitch, Time::Now() * TurnRate, 0.0f)});
}

void Vexo_CinematicCamera::OnLateFrame() {
    const Vexo_Camera* rig = Vexo_Camera::Instance();
    if (rig && rig->cameraMode == Vexo_Camera::CameraMode::CINEMATIC && rig->cameraTarget.playerVehicle) {
        Follow(*rig->cameraTarget.playerVehicle);
    }
}

} // namespace tolvane
