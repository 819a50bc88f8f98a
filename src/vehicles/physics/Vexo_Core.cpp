/*
 * Gives the vehicle components their shared helpers: settings with fallbacks, sound sources, wheel
 * colliders built from the wheel models, and handling presets. The static functions work on the
 * object or car passed to them, and the sound and wheel helpers put what they make under named
 * child objects. The one piece of state that a component holds is its link to the car, which is
 * looked up on first use.
 */
#include "vehicles/physics/Vexo_Core.h"

#include "engine/audio/SoundSource.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_GetBounds.h"
#include "vehicles/physics/Vexo_InitialSettings.h"
#include "vehicles/physics/Vexo_SceneManager.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

namespace {

GameStatic<Vexo_Settings> defaultSettings;
GameStatic<Vexo_GroundMaterials> defaultGroundMaterials;

// Makes one wheel under the holder, at the middle of its model. The holder must already be a child
// of the car, because the radius is divided by the car's own scale: an extent of 0.7 on a car
// scaled by 2 gives a radius of 0.35.
Vexo_WheelCollider& CreateWheel(SceneObject& holder, const Transform& model) {
    const Vexo_InitialSettings* asset = Vexo_InitialSettings::Instance();
    const Vexo_InitialSettings initial = asset ? *asset : Vexo_InitialSettings();

    SceneObject& object = holder.AddChild(model.Name());
    object.GetTransform().SetPosition(Vexo_GetBounds::GetBoundsCenter(model));
    auto& wheel = object.AddComponent<CastWheel>();
    wheel.radius = Vexo_GetBounds::MaxBoundsExtent(model) / holder.Parent()->GetTransform().LocalScale().y;
    wheel.suspension = {initial.suspensionDistance, initial.suspensionSpring, initial.suspensionDamping, 0.5f};
    wheel.forceHeight = initial.forceAppPoint;
    wheel.mass = 40.0f;
    wheel.dampingRate = 1.0f;
    wheel.forwardFriction = {initial.forwardExtremumSlip, initial.forwardExtremumValue, initial.forwardAsymptoteSlip,
                             initial.forwardAsymptoteValue, initial.forwardStiffness};
    wheel.sidewaysFriction = {initial.sidewaysExtremumSlip, initial.sidewaysExtremumValue,
                              initial.sidewaysAsymptoteSlip, initial.sidewaysAsymptoteValue, initial.sidewaysStiffness};
    return object.AddComponent<Vexo_WheelCollider>();
}

} // namespace

Vexo_Settings& Vexo_Core::Settings() {
    Vexo_Settings* settings = Vexo_Settings::Instance();
    // The asset is asked for on every call, so the fallback gives way as soon as there is one.
    // Callers get a reference and should not keep it across that change.
    return settings ? *settings : *defaultSettings;
}

Vexo_GroundMaterials& Vexo_Core::GroundMaterials() {
    Vexo_GroundMaterials* materials = Vexo_GroundMaterials::Instance();
    return materials ? *materials : *defaultGroundMaterials;
}

Vexo_SceneManager* Vexo_Core::VexoSceneManager() {
    return Vexo_SceneManager::Instance();
}

void Vexo_Core::ResetStaticReferences() {
    Vexo_Settings::ResetInstance();
}

SoundSource& Vexo_Core::NewAudioSource(SceneObject& owner, const AudioSourceSetup& setup) {
    constexpr const char* HolderName = "All Audio Sources";
    // Sources of one owner share a single holder, found by its name.
    SceneObject* holder = owner.Find(HolderName);
    SceneObject& object = (holder ? *holder : owner.AddChild(HolderName))
                              .AddChild(std::string(setup.audioName), setup.localPosition.value_or(math::Zero));

    auto& source = object.AddComponent<SoundSource>();
    source.group = setup.group;
    source.minDistance = setup.minDistance;
    source.maxDistance = setup.maxDistance;
    source.volume = setup.volume;
    source.clip = setup.clip;
    source.loop = setup.loop;
    source.dopplerLevel = 0.5f;
    // Both distances must be 0 for a flat sound; 0 and 50 still give a positioned one.
    source.spatialBlend = setup.minDistance == 0.0f && setup.maxDistance == 0.0f ? 0.0f : 1.0f;
    source.playOnEnable = setup.playNow;
    // Started here as well as on enabling, after the clip and volume are in place.
    if (setup.playNow) {
        source.Play();
    }
    if (setup.destroyAfterFinished) {
        // The object goes after the clip's length, even if the source loops; without a clip the
        // delay is 0.
        object.Destroy(setup.clip ? setup.clip->Length() : 0.0f);
    }
    return source;
}

SoundSource* Vexo_Core::PlayOnce(SceneObject& owner, AudioSourceSetup setup) {
    // The setup is passed by value, so these flags do not reach the caller's copy.
    setup.playNow = setup.destroyAfterFinished = true;
    return setup.clip ? &NewAudioSource(owner, setup) : nullptr;
}

std::shared_ptr<SoundClip> Vexo_Core::RandomClip(std::span<const std::shared_ptr<SoundClip>> clips) {
    return clips.empty() ? nullptr : Random::Shared().Pick(clips);
}

void Vexo_Core::NewHighPassFilter(SoundSource* source, float cutoff, float resonance) {
    if (source) {
        source->highPass = SoundFilter{cutoff, resonance};
        if (source->IsPlaying()) {
            source->Play(); // a filter is picked up when playback starts
        }
    }
}

void Vexo_Core::NewLowPassFilter(SoundSource* source, float cutoff) {
    if (source) {
        source->lowPass = SoundFilter{cutoff};
        // A playing source is restarted for the same reason as with the high-pass filter.
        if (source->IsPlaying()) {
            source->Play();
        }
    }
}

void Vexo_Core::CreateWheelColliders(Vexo_CarControllerV4& car) {
    // The order matters: the first four places are read back by index below, and the extra wheels
    // follow from index 4.
    std::vector<Ref<Transform>> models = {car.FrontLeftWheelTransform, car.FrontRightWheelTransform,
                                          car.RearLeftWheelTransform, car.RearRightWheelTransform};
    // An empty first entry means that the car has no extra wheels, and the rest of that list is
    // ignored.
    if (!car.ExtraRearWheelsTransform.empty() && car.ExtraRearWheelsTransform.front()) {
        models.insert(models.end(), car.ExtraRearWheelsTransform.begin(), car.ExtraRearWheelsTransform.end());
    }
    // One unset model stops the whole job before anything is made, so a car does not end up with
    // part of its wheels.
    if (std::ranges::count(models, nullptr) > 0) {
        return;
    }

    // The models are measured by their world boxes, which fit only while the car is not turned.
    Transform& transform = car.GetTransform();
    const Quat rotation = transform.Rotation();
    transform.SetRotation(math::Identity);
    SceneObject& holder = car.Object().AddChild("Wheel Colliders");
    std::vector<Ref<Vexo_WheelCollider>> wheels;
    for (const Ref<Transform>& model : models) {
        wheels.emplace_back(CreateWheel(holder, *model));
    }
    transform.SetRotation(rotation);

    car.FrontLeftWheelCollider = wheels[0];
    car.FrontRightWheelCollider = wheels[1];
    car.RearLeftWheelCollider = wheels[2];
    car.RearRightWheelCollider = wheels[3];
    // Six models give two extra wheels, from indexes 4 and 5. With four models the list is
    // emptied.
    car.ExtraRearWheelsCollider.assign(wheels.begin() + 4, wheels.end());
}

void Vexo_Core::SetBehavior(Vexo_CarControllerV4& car) {
    const Vexo_Settings::BehaviorType* selected = Settings().selectedBehaviorType();
    if (!selected) {
        return;
    }
    const Vexo_Settings::BehaviorType& preset = *selected;
    const auto limit = [](float& value, float low, float high) { value = math::Clamp(value, low, high); };
    car.steeringHelper = preset.steeringHelper;
    car.tractionHelper = preset.tractionHelper;
    car.angularDragHelper = preset.angularDragHelper;
    car.useSteeringLimiter = preset.limitSteering;
    car.useSteeringSensitivity = preset.steeringSensitivity;
    limit(car.steeringSensitivityFactor, preset.steeringSensitivityMinimum, preset.steeringSensitivityMaximum);
    car.steeringType = preset.steeringType;
    car.ZADAssister = preset.zadAssister;
    // With another steering type the car's own curve is left alone.
    if (preset.steeringType == SteeringType::Curve) {
        car.steerAngleCurve = preset.steeringCurve;
    }
    car.useCounterSteering = preset.counterSteering;
    car.ABS = preset.ABS;
    car.ESP = preset.ESP;
    car.TCS = preset.TCS;

    limit(car.highspeedsteerAngle, preset.highSpeedSteerAngleMinimum, preset.highSpeedSteerAngleMaximum);
    limit(car.highspeedsteerAngleAtspeed, preset.highSpeedSteerAngleAtspeedMinimum,
          preset.highSpeedSteerAngleAtspeedMaximum);
    limit(car.counterSteeringFactor, preset.counterSteeringMinimum, preset.counterSteeringMaximum);
    // ReadSteering adds this to the driver's steering, so a value left from the former preset
    // would go on turning the wheels.
    car.counterSteerInput = 0.0f;
    limit(car.steerHelperAngularVelStrength, preset.steerHelperAngularVelStrengthMinimum,
          preset.steerHelperAngularVelStrengthMaximum);
    limit(car.steerHelperLinearVelStrength, preset.steerHelperLinearVelStrengthMinimum,
          preset.steerHelperLinearVelStrengthMaximum);
    limit(car.tractionHelperStrength, preset.tractionHelperStrengthMinimum, preset.tractionHelperStrengthMaximum);
    limit(car.antiRollFrontHorizontal, preset.antiRollFrontHorizontalMinimum, math::Infinity); // floors only
    limit(car.antiRollRearHorizontal, preset.antiRollRearHorizontalMinimum, math::Infinity);
    limit(car.gearShiftingDelay, 0.0f, preset.gearShiftingDelayMaximum);
    // Set on the body itself, in place of the value that Reset gave it.
    car.Rigid().angularDrag = preset.angularDrag;
    limit(car.angularDragHelperStrength, preset.angularDragHelperMinimum, preset.angularDragHelperMaximum);
}

Vexo_CarControllerV4* Vexo_Core::CarController() const {
    // While no car is found, each call searches again; once found, it is kept.
    if (!_carController) {
        _carController = Object().GetComponentInParent<Vexo_CarControllerV4>();
    }
    return _carController.Get();
}

void Vexo_Core::SetCarController(Vexo_CarControllerV4* car) {
    // Setting null makes the next CarController call search the parents again.
    _carController = car;
}

} // namespace tolvane
