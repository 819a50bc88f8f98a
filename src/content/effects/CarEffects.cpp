/*
 * Fits a finished car with its engine sound, exhaust pipes and lamps. Sound settings are written
 * straight into the controller, while pipes and lamps become child objects placed from the
 * measured car parts. Smoke and flames start switched off, and their particle systems sit with an
 * exhaust component that holds the limits for them. The controller's top engine speed must be set
 * beforehand, because the sound's pitch is derived from it.
 */
#include "content/effects/CarEffects.h"

#include "content/cars/CarParts.h"
#include "content/effects/EffectMaterials.h"
#include "content/sounds/Sounds.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Exhaust.h"
#include "vehicles/physics/Vexo_Light.h"

namespace tolvane {
namespace {

using LightType = Vexo_Light::LightType;

// Turns an object's forward axis towards the car's tail, so that particles and lamps there point
// away from the body.
Quat Rearwards() {
    return math::Euler(0.0f, 180.0f, 0.0f);
}

// Chosen by car first, then by class: a car not listed gets the V12 if it is a supercar and the V8
// otherwise.
EngineVoice VoiceOf(const CarSpec& spec) {
    switch (spec.id) {
    case VehicleID::RX7:
    case VehicleID::SilviaS15:
        return EngineVoice::Four;
    case VehicleID::Supra:
    case VehicleID::GTR_R35:
    case VehicleID::M4:
    case VehicleID::Bronco:
        return EngineVoice::Six;
    case VehicleID::AstonMartinDBS:
        return EngineVoice::V12;
    default:
        return spec.carClass == CarClass::Supercar ? EngineVoice::V12 : EngineVoice::V8;
    }
}

void AddEngineSound(Vexo_CarControllerV4& car, const CarSpec& spec) {
    const EngineClips& clips = sounds::Engine(VoiceOf(spec));
    car.audioType = Vexo_CarControllerV4::AudioType::ThreeSource;
    // The low, medium and high clips below go with this mode, each with a separate clip for when
    // the throttle is off.
    car.autoCreateEngineOffSounds = false;
    car.engineStartClip = sounds::Clip(Sound::Starter);
    car.engineClipIdle = clips.idle;
    car.engineClipLow = clips.low;
    car.engineClipMed = clips.medium;
    car.engineClipHigh = clips.high;
    car.engineClipLowOff = clips.lowOff;
    car.engineClipMedOff = clips.mediumOff;
    car.engineClipHighOff = clips.highOff;

    // True to the revs at the red line, and a little high at idle, which small speakers could not play otherwise.
    car.minEngineSoundPitch = 0.14f;
    // The clips correspond to ReferenceRpm at pitch 1, so an engine that revs to 1.25 times that
    // speed ends at pitch 1.25.
    car.maxEngineSoundPitch = car.maxEngineRPM / EngineClips::ReferenceRpm;
    car.maxEngineSoundVolume = 0.85f;
    car.idleEngineSoundVolume = 0.6f;

    // Placed for the chase camera's ears, rather than where the parts are.
    const float tail = spec.dimensions.TailZ();
    // Measured from the car's origin with forward positive, so 0.4 of the tail's position lies
    // between the middle and the rear.
    car.engineSoundPosition = {0.0f, 0.6f, 0.4f * tail};
    car.gearSoundPosition = car.turboSoundPosition = {0.0f, 0.5f, 0.0f};
    car.exhaustSoundPosition = {0.0f, 0.4f, tail};
    car.windSoundPosition = {0.0f, 1.5f, tail - 0.5f};
}

ParticleSystem& AddFlame(SceneObject& pipe) {
    auto& flame = pipe.AddChild("Flame").AddComponent<ParticleSystem>();
    flame.materials = {EffectMaterials::Flame()};
    flame.local = true;
    // Enough for the densest flame: 220 particles a second, living at most 0.14 s, make about 31
    // at once. Raise it together with the rate or the lifetime.
    flame.maxParticles = 40;
    flame.emission = {.enabled = false, .rate = 220.0f};
    flame.shape = {.radius = 0.01f, .angle = 4.0f};
    flame.startLifetime = {0.07f, 0.14f};
    // With the lifetimes above, particles travel roughly 0.35 to 1.05 m, which sets the length of
    // the flame.
    flame.startSpeed = {5.0f, 7.5f};
    flame.startSize = {0.26f, 0.38f};
    flame.sizeOverLife = Curve{{{0.0f, 0.55f}, {0.3f, 1.0f}, {1.0f, 0.35f}}};
    flame.alphaOverLife = Curve{{{0.0f, 1.0f}, {0.5f, 0.7f}, {1.0f, 0.0f}}};

    // The pipe is turned round, so forward here means 25 cm behind the tip, within the flame.
    SceneObject& glare = flame.Object().AddChild("Glare", math::Forward * 0.25f);
    glare.AddComponent<Light>().range = 2.5f;
    glare.AddComponent<LensFlare>();
    return flame;
}

void AddExhaust(SceneObject& parent, const Vec3& tip) {
    SceneObject& pipe = parent.AddChild("Exhaust", tip, Rearwards());
    auto& smoke = pipe.AddComponent<ParticleSystem>();
    smoke.materials = {EffectMaterials::Smoke()};
    smoke.drawDistance = 30.0f;
    // Covers the exhaust's `maxEmission` below: 18 puffs a second for up to 0.8 s is about 14 at
    // once.
    smoke.maxParticles = 16;
    smoke.emission.enabled = false;
    smoke.shape.angle = 14.0f;
    smoke.startLifetime = {0.4f, 0.8f};
    smoke.startSpin = {-70.0f, 70.0f};
    smoke.startColor = Color::Hex(0xD5D9E0, 0.14f);
    smoke.inheritVelocity = 0.6f;
    // Negative, so the smoke drifts upwards instead of falling.
    smoke.gravity = -0.06f;
    smoke.drag = 2.5f;
    smoke.sizeOverLife = Curve{{{0.0f, 0.25f}, {1.0f, 1.0f}}};

    auto& exhaust = pipe.AddComponent<Vexo_Exhaust>();
    exhaust.flame = AddFlame(pipe);
    exhaust.flameColor = Color::Hex(0xFF7A26);
    exhaust.boostFlameColor = Color::Hex(0x4A8CFF);
    exhaust.minEmission = 7.0f;
    exhaust.maxEmission = 18.0f;
    exhaust.minSize = 0.35f;
    exhaust.maxSize = 0.6f;
    exhaust.minSpeed = 0.7f;
    exhaust.maxSpeed = 2.2f;
}

// Describes both lamps of a pair through the right-hand one. A lens left null means that no mesh
// glows with that lamp.
struct Lamp {
    const char* name;
    LightType type;
    Vec3 position; // of the right-hand one
    Color color;
    float flareSize = 0.0f;
    std::array<Ref<MeshRenderer>, 2> lenses{}; // left, right
};

void AddLampPair(SceneObject& parent, const Lamp& pair) {
    // Only headlights face forwards and cast a cone; every other type faces the rear and shines as
    // a point light.
    const bool ahead = pair.type == LightType::HeadLight;
    for (const size_t side : {0, 1}) {
        // Mirrors the left lamp across the car's middle. A brake light given at (0.7, 0.6, -2.1)
        // puts the pair at x = -0.7 and 0.7, both moved to z = -2.16 by the offset below.
        const Vec3 position = pair.position * Vec3(side == 0 ? -1.0f : 1.0f, 1.0f, 1.0f);
        // A little proud of the body, which would hide the flare.
        const Vec3 proud = math::Forward * (ahead ? 0.06f : -0.06f);
        SceneObject& object = parent.AddChild(pair.name, position + proud, ahead ? math::Identity : Rearwards());

        auto& light = object.AddComponent<Light>();
        light.shape = ahead ? LightShape::Spot : LightShape::Point;
        light.color = pair.color;
        light.range = 3.0f;
        object.AddComponent<LensFlare>().size = pair.flareSize;

        auto& lamp = object.AddComponent<Vexo_Light>();
        lamp.lightType = pair.type;
        // Without a lens the lamp keeps its light and flare but gets no emission entry.
        if (pair.lenses[side]) {
            lamp.useEmissionTexture = true;
            lamp.emission = {{.lightRenderer = pair.lenses[side], .noTexture = true, .multiplier = 2.5f}};
        }
    }
}

void AddLamps(SceneObject& parent, const CarParts::Lamps& lamps) {
    // Neither the headlights nor the brake lights name a lens, so they show through light and
    // flare alone.
    AddLampPair(parent, {"Head Light", LightType::HeadLight, lamps.headPosition, Color::Hex(0xEAF2FF), 0.2f});
    AddLampPair(parent, {"Brake Light", LightType::BrakeLight, lamps.tailPosition, Color::Hex(0xFF2412), 0.2f});
    // Both reversing lamps are one mesh, so one of the two drives it.
    AddLampPair(parent, {"Reverse Light",
                         LightType::ReverseLight,
                         lamps.reversePosition,
                         Color::Hex(0xFFF6E8),
                         0.1f,
                         {nullptr, lamps.reverse}});
    // Each side has its own mesh, so one side can flash without the other. The order must stay
    // left, then right, to match the mirrored positions.
    AddLampPair(parent, {"Indicator",
                         LightType::Indicator,
                         lamps.indicatorPosition,
                         Color::Hex(0xFF9A14),
                         0.14f,
                         {lamps.leftIndicators, lamps.rightIndicators}});
}

} // namespace

// Each call adds new children and replaces nothing, so call it once for a car. A car with no
// exhaust tips still gets an empty "Exhausts" object.
void AddCarEffects(Vexo_CarControllerV4& car, const CarSpec& spec, const CarParts& parts) {
    AddEngineSound(car, spec);
    SceneObject& exhausts = car.Object().AddChild("Exhausts");
    for (const Vec3& tip : parts.exhaustTips) {
        AddExhaust(exhausts, tip);
    }
    AddLamps(car.Object().AddChild("Lights"), parts.lamps);
}

} // namespace tolvane
