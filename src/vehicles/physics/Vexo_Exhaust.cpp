/*
 * Drives one tailpipe each frame from the state of its car: smoke first, then the flame, then the
 * lens flare. The order matters, because the flare takes its brightness and colour from the light
 * that Burn or Extinguish has just set. Flame decides between those two, and flameTime, which Burn
 * runs up and an open throttle clears, limits a backfire. Without a car or a smoke system the
 * frame does nothing.
 */
#include "vehicles/physics/Vexo_Exhaust.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_MainCameraProvider.h"
#include "vehicles/physics/Vexo_Settings.h"

namespace tolvane {
namespace {

constexpr float SmokeBelowKmh = 20.0f;
constexpr float LiftedThrottle = 0.25f;
constexpr float BackfireSeconds = 0.5f;
constexpr float BackfireFromRpm = 5000.0f;
constexpr float BackfireToRpm = 5500.0f;

} // namespace

void Vexo_Exhaust::OnCreate() {
    _camera = Vexo_MainCameraProvider::MainCamera();
    // The camera is cached, so a change of main camera has to reach it through this event.
    Vexo_MainCameraProvider::OnMainCameraChanged.Add(this, &Vexo_Exhaust::HandleMainCameraChanged);
}

void Vexo_Exhaust::HandleMainCameraChanged(Camera& camera) {
    _camera = camera;
}

void Vexo_Exhaust::OnStart() {
    if (Settings().dontUseAnyParticleEffects) {
        Object().Destroy();
        return;
    }
    particle = Object().GetComponent<ParticleSystem>();
    // Inside this class the bare name LensFlare means the method, hence the qualified type.
    lensFlare = Object().GetComponentInChildren<tolvane::LensFlare>();
    if (flame) {
        SetUpFlame();
    }
}

void Vexo_Exhaust::SetUpFlame() {
    const Vexo_Settings& settings = Settings();
    // The copy of a running exhaust already has its light and its sound.
    if (!flameLight && (flameLight = flame->Object().GetComponentInChildren<Light>())) {
        // Burn and Extinguish overwrite the light's intensity, so the full value is kept here when
        // the light is first found.
        defFlameLightIntensity = flameLight->intensity;
        flameLight->mode = settings.useOtherLightsAsVertexLights ? LightMode::PerVertex : LightMode::PerPixel;
    }
    if (!flameSource && !settings.exhaustFlameClips.empty()) {
        flameSource = NewAudioSource(Object(), {.audioName = "Exhaust Flame AudioSource",
                                                .minDistance = 10.0f,
                                                .maxDistance = 25.0f,
                                                .volume = 0.5f,
                                                .clip = settings.exhaustFlameClips.front()});
    }
}

void Vexo_Exhaust::OnFrame() {
    const Vexo_CarControllerV4* car = CarController();
    if (car && particle) {
        Smoke(*car);
        Flame(*car);
        LensFlare();
    }
}

void Vexo_Exhaust::Smoke(const Vexo_CarControllerV4& car) {
    const bool smoking = car.engineRunning && car.speed < SmokeBelowKmh;
    // The exchange yields the state before this frame, so rate, speed and size are set from the
    // second smoking frame on.
    if (std::exchange(particle->emission.enabled, smoking) && smoking) {
        const bool revving = car.EngineThrottle() > 0.35f;
        particle->emission.rate = revving ? maxEmission : minEmission;
        particle->startSpeed = revving ? maxSpeed : minSpeed;
        particle->startSize = revving ? maxSize : minSize;
    }
}

void Vexo_Exhaust::Flame(const Vexo_CarControllerV4& car) {
    if (!flame) {
        return;
    }
    // A misfire of a worn engine cuts its throttle as a lift does, with the pedal still down.
    const float throttle = car.EngineThrottle();
    // An open throttle arms the next backfire. At 5200 rpm a lift to 0.1 then burns for about half
    // a second and stays out until the throttle opens again.
    if (car.engineRunning && throttle >= LiftedThrottle) {
        flameTime = 0.0f;
    }
    const bool backfires = car.useExhaustFlame && car.engineRPM >= BackfireFromRpm && car.engineRPM <= BackfireToRpm &&
                           throttle <= LiftedThrottle && flameTime <= BackfireSeconds;
    if (previewFlames || (car.engineRunning && (backfires || nitroActive))) {
        Burn();
    } else {
        Extinguish();
    }
}

void Vexo_Exhaust::Burn() {
    const Color color = nitroActive ? boostFlameColor : flameColor;
    flameTime += Time::Delta();
    flame->emission.enabled = true;
    flame->startColor = color;
    if (flameLight) {
        const float pitch = flameSource ? flameSource->pitch : 1.0f;
        // Flickers between a quarter and the whole of the stored intensity: with a pitch of 1 and
        // 2.0 stored, from 0.5 to 2.0.
        flameLight->intensity = pitch * defFlameLightIntensity * Random::Shared().Range(0.25f, 1.0f);
        flameLight->color = color;
    }
    // A new clip is picked only once the last has ended, so the sounds don't cut each other off.
    if (flameSource && !flameSource->IsPlaying()) {
        if (const auto& clips = Settings().exhaustFlameClips; !clips.empty()) {
            flameSource->clip = Random::Shared().Pick(clips);
        }
        flameSource->Play();
    }
}

void Vexo_Exhaust::Extinguish() {
    flame->emission.enabled = false;
    if (flameLight) {
        flameLight->intensity = 0.0f;
    }
    if (flameSource) {
        flameSource->Stop();
    }
}

void Vexo_Exhaust::LensFlare() {
    if (!lensFlare || !_camera) {
        return;
    }
    const Vec3 toCamera = _camera->GetTransform().Position() - GetTransform().Position();
    const float distance = glm::length(toCamera);
    const float angle = math::Angle(GetTransform().Forward(), toCamera);
    // Guards the division; when the test fails, the last brightness stays. At 30 degrees and 8 m,
    // with flareBrightness 1, it gives 0.667 * 0.5 * 0.5 = 0.167.
    if (distance > 0.001f && angle != 0.0f) {
        finalFlareBrightness = (100.0f - 1.11f * angle) / 100.0f * (4.0f / distance) * flareBrightness * 0.5f;
    }
    // An extinguished flame has a light intensity of 0, which puts the flare out as well.
    if (flameLight) {
        lensFlare->brightness = finalFlareBrightness * flameLight->intensity;
        lensFlare->color = flameLight->color;
    }
}

} // namespace tolvane
