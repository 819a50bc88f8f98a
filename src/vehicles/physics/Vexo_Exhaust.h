#pragma once

#include "engine/math/Color.h"
#include "vehicles/physics/Vexo_Core.h"

namespace tolvane {

class Camera;
class LensFlare;
class Light;
class ParticleSystem;
class SoundSource;

/// One tailpipe, facing along its object's +Z: smoke at low speed, a backfire when the throttle is lifted, and the
/// nitro flame. The smoke is the `ParticleSystem` of its own object; without one it does nothing.
class Vexo_Exhaust final : public Vexo_Core {
public:
    Ref<ParticleSystem> flame; // optional; a light on or below it flickers with it
    Color flameColor = Color::Red;
    Color boostFlameColor = Color::Blue;
    float flareBrightness = 1.0f;

    // The smoke at idle and under throttle
    float minEmission = 5.0f; // particles a second
    float maxEmission = 20.0f;
    float minSize = 1.0f; // m
    float maxSize = 4.0f;
    float minSpeed = 0.1f; // m/s
    float maxSpeed = 1.0f;

    bool nitroActive = false;
    bool previewFlames = false; // burns whatever the engine does

    // Found at the start
    Ref<ParticleSystem> particle;
    Ref<Light> flameLight;
    Ref<tolvane::LensFlare> lensFlare;
    Ref<SoundSource> flameSource;
    float defFlameLightIntensity = 1.0f;
    float finalFlareBrightness = 0.0f;
    float flameTime = 0.0f; // s that the backfire has burned

    void HandleMainCameraChanged(Camera& camera);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void SetUpFlame();
    void Smoke(const Vexo_CarControllerV4& car);
    void Flame(const Vexo_CarControllerV4& car);
    void Burn();
    void Extinguish();
    void LensFlare();

    Ref<Camera> _camera;
};

} // namespace tolvane
