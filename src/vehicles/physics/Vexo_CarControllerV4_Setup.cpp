/*
 * Prepares a car before it drives: default body values and child objects, wheel models, sounds and
 * lens flares. Reset rebuilds the basic setup from the initial settings, while OnCreate brings the
 * figures into range and then runs the other steps in a fixed order. Sound sources start silent or
 * stopped and are kept in the car's fields, so that later code can start them or change their
 * volume.
 */
#include "engine/audio/SoundSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LensFlare.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_GetBounds.h"
#include "vehicles/physics/Vexo_InitialSettings.h"
#include "vehicles/physics/Vexo_Light.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

namespace {

/// A silent loop that plays from the start, for the mix to fade in.
SoundSource& AddLoop(SceneObject& car, std::string_view name, const Vec3& position, float minDistance,
                     float maxDistance, const std::shared_ptr<SoundClip>& clip) {
    return Vexo_Core::NewAudioSource(car, {name, position, minDistance, maxDistance, 0.0f, clip, true, true});
}

} // namespace

Curve Vexo_CarControllerV4::DefaultSteerAngleCurve() {
    // Keys at 0, 120 and 200 give 40, 10 and 7, so the angle drops by 30 over the first 120 but by
    // just 3 over the next 80.
    return {{{0.0f, 40.0f, 0.0f, -0.3f}, {120.0f, 10.0f, -0.115f, -0.1f}, {200.0f, 7.0f}}};
}

void Vexo_CarControllerV4::Reset() {
    const Vexo_InitialSettings* asset = Vexo_InitialSettings::Instance();
    const Vexo_InitialSettings initial = asset ? *asset : Vexo_InitialSettings();
    auto& body = Object().GetOrAddComponent<RigidBody>();
    body.mass = initial.mass;
    body.drag = initial.drag;
    body.angularDrag = initial.angularDrag;
    body.interpolate = initial.interpolation;

    // Both children may be left from an earlier setup. They go at once, so that the new ZAD below
    // does not end up beside an old one of the same name.
    for (const char* name : {"ZAD", "Wheel Colliders"}) {
        if (SceneObject* child = Object().Find(name)) {
            child->DestroyNow();
        }
    }
    ZAD = Object().AddChild("ZAD").GetTransform();
    ReCreateEngineTorqueCurve();
    steerAngleCurve = DefaultSteerAngleCurve();
    // Without a layer of that name the car keeps the layers it has.
    if (const std::optional<int> layer = Layers::Find(Settings().VexoLayer)) {
        Object().SetLayerRecursively(*layer);
    }
}

void Vexo_CarControllerV4::CheckZADPosition() {
    if (ZAD) {
        const Bounds bounds = Vexo_GetBounds::GetBounds(GetTransform());
        // Well below the middle and slightly ahead of it: half extents of 0.7 m in height and 2.1
        // m in length give 0.28 m down and 0.12 m forward.
        const Vec3 offset = bounds.Extents() * Vec3(0.0f, -0.4f, 2.0f / 35.0f);
        ZAD->SetPosition(bounds.Center() + GetTransform().TransformDirection(offset));
    }
}

void Vexo_CarControllerV4::OnCreate() {
    // ReadPedals and ReadSteering use the inputs without a null check.
    if (!inputs) {
        inputs = std::make_shared<Vexo_Inputs>();
    }
    Rigid().maxAngularVelocity = Settings().maxAngularVelocity;
    gearShiftingThreshold = math::Clamp(gearShiftingThreshold, 0.25f, 1.0f);
    // Above 0.4 the value is replaced, not clamped: 0.5 becomes 0.15, while 0.3 stays and 0.01 is
    // raised to 0.02.
    engineInertia = engineInertia > 0.4f ? 0.15f : std::max(engineInertia, 0.02f);
    if (autoGenerateEngineRPMCurve) {
        ReCreateEngineTorqueCurve();
    }
    _torqueFigures = CurrentTorqueFigures();
    AssignWheelModels();
    // ReadSteering measures the current angle against this one.
    orgSteerAngle = steerAngle;
    allContactParticles = Object().AddChild("All Contact Particles");
    CreateAudioSources();
    CheckBehavior();
    if (RunEngineAtAwake || externalController) {
        StartEngine(true);
    }
    // Checked after CheckBehavior, so that a curve still empty by then is filled as well.
    if (steerAngleCurve.keys.empty()) {
        steerAngleCurve = DefaultSteerAngleCurve();
    }
    CreateLensFlares();
}

void Vexo_CarControllerV4::AssignWheelModels() {
    // The four main colliders must exist by now. Extra ones are paired by index, and the shorter
    // list sets how many pairs there are.
    FrontLeftWheelCollider->wheelModel = FrontLeftWheelTransform;
    FrontRightWheelCollider->wheelModel = FrontRightWheelTransform;
    RearLeftWheelCollider->wheelModel = RearLeftWheelTransform;
    RearRightWheelCollider->wheelModel = RearRightWheelTransform;
    for (std::size_t i = 0; i < std::min(ExtraRearWheelsCollider.size(), ExtraRearWheelsTransform.size()); ++i) {
        ExtraRearWheelsCollider[i]->wheelModel = ExtraRearWheelsTransform[i];
    }
}

void Vexo_CarControllerV4::CreateAudioSources() {
    SceneObject& car = Object();
    const auto addBand = [&](std::string_view band, float maxDistance, Ref<SoundSource>& on, const auto& onClip,
                             Ref<SoundSource>& off, const auto& offClip) {
        on = AddLoop(car, fmt::format("Engine Sound {} AudioSource", band), engineSoundPosition, 5.0f, maxDistance,
                     onClip);
        off = AddLoop(car, fmt::format("Engine Sound {} Off AudioSource", band), engineSoundPosition, 5.0f, maxDistance,
                      autoCreateEngineOffSounds ? onClip : offClip);
        // The engine-on clip then serves for both sounds, and the filter dulls it for the off one.
        if (autoCreateEngineOffSounds) {
            NewLowPassFilter(off.Get(), 3000.0f);
        }
    };
    // Off makes no bands, TwoSource pairs high with low, ThreeSource has all three, and another
    // type gets high alone. The sources after the bands are made in every case.
    if (audioType != AudioType::Off) {
        addBand("High", 50.0f, engineSoundHigh, engineClipHigh, engineSoundHighOff, engineClipHighOff);
    }
    if (audioType == AudioType::ThreeSource) {
        addBand("Medium", 50.0f, engineSoundMed, engineClipMed, engineSoundMedOff, engineClipMedOff);
    }
    if (audioType == AudioType::TwoSource || audioType == AudioType::ThreeSource) {
        addBand("Low", 25.0f, engineSoundLow, engineClipLow, engineSoundLowOff, engineClipLowOff);
    }
    engineSoundIdle = AddLoop(car, "Engine Sound Idle AudioSource", engineSoundPosition, 5.0f, 25.0f, engineClipIdle);
    // Unlike the loops around it, this one waits to be started.
    reversingSound = NewAudioSource(
        car, {"Reverse Sound AudioSource", gearSoundPosition, 10.0f, 50.0f, 0.0f, Settings().reversingClip, true});
    windSound = AddLoop(car, "Wind Sound AudioSource", windSoundPosition, 1.0f, 10.0f, Settings().windClip);
    brakeSound = AddLoop(car, "Brake Sound AudioSource", math::Zero, 1.0f, 10.0f, Settings().brakeClip);
    CreateBoostSources();
}

/// Also called in every step that needs them, since a customizer may fit a turbo later.
void Vexo_CarControllerV4::CreateBoostSources() {
    // Testing for an existing source lets repeated calls add just what is still lacking.
    if (useNOS && !NOSSound) {
        NOSSound = NewAudioSource(
            Object(), {"NOS Sound AudioSource", exhaustSoundPosition, 5.0f, 10.0f, 0.5f, Settings().NOSClip, true});
    }
    // NOS and turbo share this source, which gets no clip here.
    if ((useNOS || useTurbo) && !blowSound) {
        blowSound = NewAudioSource(Object(), {"NOS Blow", exhaustSoundPosition, 1.0f, 10.0f, 0.5f});
    }
    if (useTurbo && !turboSound) {
        turboSound = AddLoop(Object(), "Turbo Sound AudioSource", turboSoundPosition, 0.1f, 0.5f, Settings().turboClip);
        NewHighPassFilter(turboSound.Get(), 10000.0f, 10.0f);
    }
}

void Vexo_CarControllerV4::CreateLensFlares() {
    const std::optional<float> size = Settings().pipelineLensflare;
    for (const Ref<Vexo_Light>& lamp : AllLights()) {
        // A lamp that already has a flare keeps it, with its own size.
        if (size && !lamp->Object().GetComponent<LensFlare>()) {
            lamp->Object().AddComponent<LensFlare>().size = *size;
        }
    }
}

} // namespace tolvane
