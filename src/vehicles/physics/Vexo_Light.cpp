/*
 * Each frame turns the state of a car's switches and pedals into a target brightness for one lamp
 * and eases its light towards it. The flare and the trail are worked out from the light's current
 * intensity, so they fade along with it. Initialization records the authored intensity, which must
 * happen before enabling sets the light to zero, because a lit lamp aims for that recorded value.
 * Indicator lamps also share the blink timer of their car.
 */
#include "vehicles/physics/Vexo_Light.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Trail.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_MainCameraProvider.h"
#include "vehicles/physics/Vexo_Settings.h"

namespace tolvane {
namespace {

constexpr float DarkBelow = 0.05f;
constexpr float TailLightIntensity = 0.25f;
constexpr float LowBeamDip = 10.0f; // degrees

} // namespace

// Looks the light up on first use, so callers need not wait for `OnCreate`, and again if the
// reference has become empty.
Light& Vexo_Light::LightSource() {
    if (!_lightSource) {
        _lightSource = Object().GetComponent<Light>();
    }
    return *_lightSource;
}

void Vexo_Light::OnCreate() {
    Initialize();
    _camera = Vexo_MainCameraProvider::MainCamera();
    Vexo_MainCameraProvider::OnMainCameraChanged.Add(this, &Vexo_Light::HandleMainCameraChanged);
}

void Vexo_Light::OnEnable() {
    LightSource().intensity = 0.0f;
}

void Vexo_Light::OnDisable() {
    if (_lightSource) {
        _lightSource->intensity = 0.0f;
    }
}

void Vexo_Light::OnDestroy() {
    std::ranges::for_each(emission, &Vexo_Emission::DestroyMaterial);
}

void Vexo_Light::HandleMainCameraChanged(Camera& camera) {
    _camera = camera;
}

void Vexo_Light::Initialize() {
    lensFlare = Object().GetComponent<tolvane::LensFlare>();
    trail = Object().GetComponentInChildren<Trail>();
    LightSource().SetEnabled(true);

    // The copy of a running lamp finds its light dimmed and its materials belonging to the original.
    if (!std::exchange(_initialized, true)) {
        // Only the first run may read this: `OnEnable` and the fading change the intensity, and a
        // later reading of 0 would leave `LitIf` with nothing to light.
        defaultIntensity = LightSource().intensity;
        orgStrength = strength;
    }
    std::ranges::for_each(emission, &Vexo_Emission::DestroyMaterial);

    if (lensFlare) {
        lensFlare->brightness = 0.0f;
        lensFlare->color = Color::White;
    }
    ChooseRenderMode();

    if (Vexo_CarControllerV4* car = CarController()) {
        if (lightType == LightType::Indicator) {
            FindIndicatorSound(*car);
        }
        for (const auto& lamp : car->AllLights()) {
            highBeamLightFound |= lamp->lightType == LightType::HighBeamHeadLight;
            parkLightFound |= lamp->lightType == LightType::ParkLight;
        }
    }
}

// The settings decide `renderMode` unless it is overridden. High beam and interior lamps have no
// setting and use the field as it stands. The result is applied to the light in either case.
void Vexo_Light::ChooseRenderMode() {
    const auto follow = [this](bool asVertexLight) {
        if (!overrideRenderMode) {
            renderMode = asVertexLight ? LightMode::PerVertex : LightMode::PerPixel;
        }
    };
    const Vexo_Settings& settings = Settings();
    switch (lightType) {
    case LightType::HeadLight:
        follow(settings.useHeadLightsAsVertexLights);
        break;
    case LightType::BrakeLight:
        follow(settings.useBrakeLightsAsVertexLights);
        break;
    case LightType::ReverseLight:
        follow(settings.useReverseLightsAsVertexLights);
        break;
    case LightType::Indicator:
        follow(settings.useIndicatorLightsAsVertexLights);
        break;
    case LightType::ParkLight:
    case LightType::External:
        follow(settings.useOtherLightsAsVertexLights);
        break;
    case LightType::HighBeamHeadLight:
    case LightType::Interior:
        break;
    }
    LightSource().mode = renderMode;
}

void Vexo_Light::FindIndicatorSound(Vexo_CarControllerV4& car) {
    const SceneObject* shared = car.Object().Find("All Audio Sources/Indicator Sound AudioSource");
    indicatorSound = shared ? shared->GetComponent<SoundSource>() : nullptr;
    if (!indicatorSound) {
        indicatorSound = NewAudioSource(car.Object(), {.audioName = "Indicator Sound AudioSource",
                                                       .minDistance = 1.0f,
                                                       .maxDistance = 3.0f,
                                                       .volume = 1.0f,
                                                       .clip = Settings().indicatorClip});
    }
}

void Vexo_Light::OnFrame() {
    const Vexo_CarControllerV4* car = CarController();
    if (!car) {
        return;
    }
    // These run ahead of `Lighting`, so they show the intensity that the previous frame left.
    LensFlare();
    TrailRenderer();
    if (useEmissionTexture) {
        for (Vexo_Emission& glow : emission) {
            glow.Emission(LightSource());
        }
    }
    // A broken lamp ignores the switches and goes dark at once, even an external one, which is
    // otherwise left alone.
    if (broken) {
        Lighting(0.0f);
    } else {
        FollowSwitches(*car);
    }
}

void Vexo_Light::FollowSwitches(const Vexo_CarControllerV4& car) {
    switch (lightType) {
    case LightType::HeadLight:
        HeadLight(car);
        break;
    case LightType::BrakeLight: {
        const bool servesAsTailLight = !parkLightFound && car.lowBeamHeadLightsOn;
        // With the low beams on and no park lamp found, a pedal at 0.05 gives the 0.25 of a tail
        // light, and one at 0.1 the authored intensity.
        Lighting(car.brakeInput >= 0.1f ? defaultIntensity : (servesAsTailLight ? TailLightIntensity : 0.0f));
        break;
    }
    case LightType::ReverseLight:
        Lighting(LitIf(car.direction == -1));
        break;
    case LightType::Indicator:
        Indicators();
        break;
    case LightType::ParkLight:
        Lighting(LitIf(car.lowBeamHeadLightsOn));
        break;
    case LightType::HighBeamHeadLight:
        Lighting(LitIf(car.highBeamHeadLightsOn), 200.0f, 45.0f);
        break;
    case LightType::External:
        break;
    case LightType::Interior:
        Lighting(LitIf(car.interiorLightsOn));
        break;
    }
}

void Vexo_Light::HeadLight(const Vexo_CarControllerV4& car) {
    // Beside a separate high beam lamp this one keeps to the low beam. Otherwise it serves as
    // both: the high beam wins when both are on and points straight ahead, the low beam is dipped.
    if (highBeamLightFound) {
        Lighting(LitIf(car.lowBeamHeadLightsOn), 50.0f, 90.0f);
    } else if (car.highBeamHeadLightsOn) {
        Lighting(defaultIntensity, 100.0f, 45.0f);
        GetTransform().SetLocalRotation(math::Identity);
    } else if (car.lowBeamHeadLightsOn) {
        Lighting(defaultIntensity, 50.0f, 90.0f);
        GetTransform().SetLocalEulerAngles({LowBeamDip, 0.0f, 0.0f});
    } else {
        Lighting(0.0f);
    }
}

void Vexo_Light::Lighting(float intensity) {
    float& current = LightSource().intensity;
    // The test is on the target, not on the current value, so going from brake light to tail light
    // still fades. At 60 frames a second and inertia 1 each step covers a third of the gap: from 0
    // towards 1 the lamp reads 0.33, then 0.56.
    current = intensity < DarkBelow ? 0.0f : math::Lerp(current, intensity, Time::Delta() * inertia * 20.0f);
}

void Vexo_Light::Lighting(float intensity, float range, float spotAngle) {
    Lighting(intensity);
    LightSource().range = range;
    LightSource().spotAngle = spotAngle;
}

void Vexo_Light::Indicators() {
    using enum IndicatorsOn;
    Vexo_CarControllerV4* car = CarController();
    if (!car) {
        return;
    }
    // The lamp's x in the car's own space, positive on the right. A lamp at exactly 0 blinks for
    // either side.
    const auto side = [&] { return car->GetTransform().InverseTransformPoint(GetTransform().Position()).x; };
    const auto on = car->indicatorsOn;
    if (on == All || (on == Right && side() >= 0.0f) || (on == Left && side() <= 0.0f)) {
        BlinkIndicator(*car);
    } else {
        Lighting(0.0f);
    }
}

void Vexo_Light::BlinkIndicator(Vexo_CarControllerV4& car) {
    // The timer belongs to the car: lamps are lit below 0.5 and dark from there on.
    const bool lit = car.indicatorTimer < 0.5f;
    Lighting(LitIf(lit));
    // Several lamps share this source, so it is started only early in the lit half and only if
    // another lamp has not started it already.
    if (indicatorSound && !lit) {
        indicatorSound->Stop();
    } else if (indicatorSound && car.indicatorTimer <= 0.05f && !indicatorSound->IsPlaying()) {
        indicatorSound->Play();
    }
    if (car.indicatorTimer >= 1.0f) {
        // Whichever lamp sees the end of the cycle first restarts it for the whole car.
        car.indicatorTimer = 0.0f;
    }
}

void Vexo_Light::LensFlare() {
    if (!lensFlare) {
        return;
    }
    if (refreshRate >= 1 && _refreshTimer > 1.0f / static_cast<float>(refreshRate)) {
        _refreshTimer = 0.0f;
        if (!_camera) {
            return;
        }
        const Vec3 toCamera = _camera->GetTransform().Position() - GetTransform().Position();
        const float distance = glm::length(toCamera);
        const bool allAround = lightType == LightType::External || lightType == LightType::Interior;
        // With the angle in degrees, 1 when the camera is straight ahead of the lamp, 0.1 at 90
        // and 0 at 100.
        const float facing =
            allAround ? 1.0f : (300.0f - 3.0f * math::Angle(GetTransform().Forward(), toCamera)) / 300.0f;
        // Facing the lamp with the default `flareBrightness` of 1.5, this gives 0.5 at distance 4
        // and 0.25 at distance 8. The check avoids dividing by zero when the camera sits in the
        // lamp.
        finalFlareBrightness = distance > 0.001f ? facing * (4.0f / distance) * flareBrightness / 3.0f : 0.0f;
        lensFlare->brightness = finalFlareBrightness * LightSource().intensity;
        lensFlare->color = LightSource().color;
    }
    _refreshTimer += Time::Delta();
}

void Vexo_Light::TrailRenderer() {
    if (trail) {
        trail->emitting = LightSource().intensity > 0.1f;
        trail->startColor = LightSource().color;
    }
}

} // namespace tolvane
