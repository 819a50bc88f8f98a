/*
 * Applies tuning values to a running car and carries them between the car and the preference
 * store. Each setter tests the car pointer, limits the value where a range applies and acts on the
 * controller, its wheels, lights or exhausts. SaveStats reads the values back from those same
 * objects, the left wheel standing for its axle, and LoadStats sends stored values through the
 * same setters, so the limits hold for loaded data too. ResetStats copies a reference car and ends
 * with a save. LoadStats hears the scene manager's request only after Install has run.
 */
#include "garage/customizer/Vexo_Customization_API.h"

#include "engine/physics/CastWheel.h"
#include "engine/render/Drawable.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Exhaust.h"
#include "vehicles/physics/Vexo_GetBounds.h"
#include "vehicles/physics/Vexo_Light.h"
#include "vehicles/physics/Vexo_PreferencesX.h"
#include "vehicles/physics/Vexo_SceneManager.h"
#include "vehicles/physics/Vexo_UI_DashboardDisplay.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

#include <algorithm>
#include <optional>

namespace tolvane::Vexo_Customization_API {
namespace {

// The suffixes as stored; the last four were always written without an underscore.
constexpr std::string_view FrontCamber = "_FrontCamber";
constexpr std::string_view RearCamber = "_RearCamber";
constexpr std::string_view FrontDistance = "_FrontSuspensionsDistance";
constexpr std::string_view RearDistance = "_RearSuspensionsDistance";
constexpr std::string_view FrontSpring = "_FrontSuspensionsSpring";
constexpr std::string_view RearSpring = "_RearSuspensionsSpring";
constexpr std::string_view FrontDamper = "_FrontSuspensionsDamper";
constexpr std::string_view RearDamper = "_RearSuspensionsDamper";
constexpr std::string_view MaximumSpeed = "_MaximumSpeed";
constexpr std::string_view MaximumBrake = "_MaximumBrake";
constexpr std::string_view MaximumTorque = "_MaximumTorque";
constexpr std::string_view DrivetrainMode = "_DrivetrainMode";
constexpr std::string_view GearShiftingThreshold = "_GearShiftingThreshold";
// Stored from and loaded into the controller's clutchInertia field.
constexpr std::string_view ClutchingThreshold = "_ClutchingThreshold";
constexpr std::string_view CounterSteering = "_CounterSteering";
constexpr std::string_view HeadlightsColor = "_HeadlightsColor";
constexpr std::string_view WheelsSmokeColor = "_WheelsSmokeColor";
constexpr std::string_view AbsKey = "_ABS";
constexpr std::string_view EspKey = "_ESP";
constexpr std::string_view TcsKey = "_TCS";
constexpr std::string_view ShKey = "_SH";
// Joined to the name with nothing between: a car object named Coupe stores this under CoupeNOS but
// its front camber under Coupe_FrontCamber. Adding an underscore here would leave values already
// stored unread.
constexpr std::string_view NosKey = "NOS";
constexpr std::string_view TurboKey = "Turbo";
constexpr std::string_view ExhaustFlameKey = "ExhaustFlame";
constexpr std::string_view RevLimiterKey = "RevLimiter";

// Indexed by the number of the WheelType value, so the order must match the enumerators: value 1
// is saved as RWD and parsed back to 1. A further mode needs a name here and a higher bound in
// ParseDrivetrain, or SaveStats would index past the end.
constexpr std::string_view DrivetrainNames[] = {"FWD", "RWD", "AWD", "BIASED"};

// Tests the pointer alone. Code that goes on to a wheel has to test that wheel as well.
bool CheckVehicle(const Vexo_CarControllerV4* car) {
    return car != nullptr;
}

// Covers the four named wheels; extra rear wheels are not looked at.
bool HasFourWheels(const Vexo_CarControllerV4& car) {
    return car.FrontLeftWheelCollider && car.FrontRightWheelCollider && car.RearLeftWheelCollider &&
           car.RearRightWheelCollider;
}

// Returns a reference into the collider's own settings, so assigning to a member changes the
// wheel. The wheel is dereferenced untested: callers check it first.
WheelParameters::Suspension& Suspension(const Ref<Vexo_WheelCollider>& wheel) {
    return wheel->WheelCollider().suspension;
}

// Searches the car's hierarchy afresh on every call, so the result can hold wheels beyond the four
// named ones, such as extra rear wheels.
std::vector<Vexo_WheelCollider*> ActiveWheels(const Vexo_CarControllerV4& car) {
    return car.Object().GetComponentsInChildren<Vexo_WheelCollider>();
}

// Compares by identity with the two named front wheels, so any other wheel counts as rear.
bool IsFront(const Vexo_CarControllerV4& car, const Vexo_WheelCollider* wheel) {
    return wheel == car.FrontLeftWheelCollider.Get() || wheel == car.FrontRightWheelCollider.Get();
}

// Inverse of the table lookup in SaveStats. The match is exact and case-sensitive: "AWD" gives
// value 2, while "awd" or an empty string gives nullopt, which LoadStats takes as no change.
std::optional<WheelType> ParseDrivetrain(std::string_view name) {
    for (int mode = 0; mode < 4; ++mode) {
        if (name == DrivetrainNames[mode]) {
            return static_cast<WheelType>(mode);
        }
    }
    return std::nullopt;
}

// The wheel stores the complement of the requested target: 0.2 is written as 0.8, and 0 as 1.
// Callers clamp to 0..1 first, which keeps the complement in that range too. If either wheel is
// missing, neither is changed, so an axle does not end up uneven.
void SetTarget(const Ref<Vexo_WheelCollider>& left, const Ref<Vexo_WheelCollider>& right, float target) {
    if (left && right) {
        Suspension(left).targetPosition = 1.0f - target;
        Suspension(right).targetPosition = 1.0f - target;
    }
}

// Keeps a suspension from getting zero or negative travel: -1, 0 and 0.01 all become 0.05, while
// 0.02 passes unchanged. There is no upper limit.
float Distance(float metres) {
    return static_cast<double>(metres) <= 0.01 ? 0.05f : metres;
}

// Gives SaveStats one light to stand for all of them. High beams are not considered, and a car
// without a low-beam headlight yields null, which the caller must test.
Light* FirstHeadlight(const Vexo_CarControllerV4& car) {
    for (Vexo_Light* light : car.Object().GetComponentsInChildren<Vexo_Light>()) {
        if (light->lightType == Vexo_Light::LightType::HeadLight) {
            return &light->LightSource();
        }
    }
    return nullptr;
}

// The car's present value serves as the default, so a key that was never written leads the setter
// to apply what the car already has.
float StoredFloat(std::string_view key, float current) {
    return PreferenceStore::Current().GetFloat(key, current);
}

} // namespace

// The object's name is the only thing that tells cars apart in the store. Cars with equal names
// share one set-up, and a renamed car no longer finds its old one.
std::string Key(const Vexo_CarControllerV4& car, std::string_view suffix) {
    return car.Object().Name() + std::string(suffix);
}

// The address of the static serves as the subscription's identity. Removing it before adding keeps
// a repeated Install from loading each car's set-up twice.
void Install() {
    static int listener = 0; // only the address counts
    Vexo_SceneManager::LoadStatsRequested.Remove(&listener);
    Vexo_SceneManager::LoadStatsRequested.Add(&listener, [](Vexo_CarControllerV4& car) { LoadStats(&car); });
}

// Entering takes control away from the player; leaving gives it back. The camera goes to TPS in
// both directions, while the dashboard switches between its customization and full displays.
// Camera and canvas are tested separately, so one may be missing without holding up the other.
void SetCustomizationMode(Vexo_CarControllerV4* car, bool state) {
    if (!CheckVehicle(car)) {
        return;
    }
    if (state) {
        car->canControl = false;
    } else {
        // The previews can have been switched on while customizing and would otherwise keep
        // running on the road, so both are ended before control returns.
        SetSmokeParticle(car, false);
        SetExhaustFlame(car, false);
        car->canControl = true;
    }
    if (Vexo_SceneManager* scene = Vexo_Core::VexoSceneManager()) {
        if (scene->activePlayerCamera) {
            scene->activePlayerCamera->ChangeCamera(Vexo_Camera::CameraMode::TPS);
        }
        if (scene->activePlayerCanvas) {
            scene->activePlayerCanvas->displayType = state ? Vexo_UI_DashboardDisplay::DisplayType::Customization
                                                           : Vexo_UI_DashboardDisplay::DisplayType::Full;
        }
    }
}

void SetSmokeParticle(Vexo_CarControllerV4* car, bool state) {
    if (CheckVehicle(car)) {
        car->PreviewSmokeParticle(state);
    }
}

// Drives the preview on every exhaust found under the car. It leaves useExhaustFlame alone, which
// is the saved option that SetUseExhaustFlame writes.
void SetExhaustFlame(Vexo_CarControllerV4* car, bool state) {
    if (!CheckVehicle(car)) {
        return;
    }
    for (Vexo_Exhaust* exhaust : car->Object().GetComponentsInChildren<Vexo_Exhaust>()) {
        exhaust->previewFlames = state;
    }
}

// The ground material index is ignored: every particle system of every wheel found takes the
// colour.
void SetSmokeColor(Vexo_CarControllerV4* car, int, const Color& color) {
    if (!CheckVehicle(car)) {
        return;
    }
    for (Vexo_WheelCollider* wheel : ActiveWheels(*car)) {
        for (const Ref<ParticleSystem>& system : wheel->allWheelParticles) {
            if (system) {
                // The alpha comes from the upper end of the system's present range and replaces
                // the one passed in. With a present alpha of 0.3, opaque red becomes red at 0.3,
                // so thin smoke stays thin.
                system->startColor = ColorRange(color.WithAlpha(system->startColor.max.a));
            }
        }
    }
}

void SetHeadlightsColor(Vexo_CarControllerV4* car, const Color& color) {
    if (!CheckVehicle(car)) {
        return;
    }
    // This happens on every call, also when a colour is merely being restored, which is why
    // LoadStats calls this function only if a colour was stored.
    car->lowBeamHeadLightsOn = true;
    // Low and high beams share one colour; other light types keep theirs.
    for (Vexo_Light* light : car->Object().GetComponentsInChildren<Vexo_Light>()) {
        if (light->lightType == Vexo_Light::LightType::HeadLight ||
            light->lightType == Vexo_Light::LightType::HighBeamHeadLight) {
            light->LightSource().color = color;
        }
    }
}

void SetFrontCambers(Vexo_CarControllerV4* car, float degrees) {
    if (!CheckVehicle(car)) {
        return;
    }
    for (Vexo_WheelCollider* wheel : ActiveWheels(*car)) {
        if (IsFront(*car, wheel)) {
            wheel->camber = degrees;
        }
    }
}

void SetRearCambers(Vexo_CarControllerV4* car, float degrees) {
    if (!CheckVehicle(car)) {
        return;
    }
    for (Vexo_WheelCollider* wheel : ActiveWheels(*car)) {
        if (!IsFront(*car, wheel)) {
            wheel->camber = degrees;
        }
    }
}

// Hides what each wheel shows now and hangs a copy of the given model under the same wheel model
// object. That object stays in place and keeps its transform, so code that moves it carries the
// copy along.
void ChangeWheels(Vexo_CarControllerV4* car, const SceneObject& wheel, bool applyRadius) {
    if (!CheckVehicle(car)) {
        return;
    }
    for (const Ref<Vexo_WheelCollider>& collider : car->AllWheelColliders()) {
        if (!collider || !collider->wheelModel) {
            continue;
        }
        SceneObject& model = collider->wheelModel->Object();
        if (Drawable* renderer = model.GetComponent<Drawable>()) {
            renderer->SetEnabled(false);
        }
        // Has to run before the copy is attached, since the copy becomes a child too and would be
        // hidden with the rest. Copies from an earlier call are hidden here as well.
        for (SceneObject* child : model.Children()) {
            child->SetActive(false);
        }
        SceneObject& copy = Instantiate(wheel, {.parent = &model, .active = true});
        // Set in world space after parenting, so the copy lines up with the wheel model whatever
        // transform the source model had.
        copy.GetTransform().SetPosition(model.GetTransform().Position());
        copy.GetTransform().SetRotation(model.GetTransform().Rotation());
        // Flipping the sign of x turns the outer face outward on the other side: a scale of (1, 1,
        // 1) becomes (-1, 1, 1). A wheel at exactly x = 0 is not mirrored.
        if (model.GetTransform().LocalPosition().x > 0.0f) {
            Vec3 scale = copy.GetTransform().LocalScale();
            scale.x = -scale.x;
            copy.GetTransform().SetLocalScale(scale);
        }
        // Measured on the model passed in, not on the mounted copy, so the mirrored scale plays no
        // part. Without the flag the collider keeps its radius, even if the new wheel looks larger
        // or smaller.
        if (applyRadius) {
            collider->WheelCollider().radius = Vexo_GetBounds::MaxBoundsExtent(wheel.GetTransform());
        }
    }
}

void SetFrontSuspensionsTargetPos(Vexo_CarControllerV4* car, float target) {
    if (CheckVehicle(car)) {
        SetTarget(car->FrontLeftWheelCollider, car->FrontRightWheelCollider, std::clamp(target, 0.0f, 1.0f));
    }
}

void SetRearSuspensionsTargetPos(Vexo_CarControllerV4* car, float target) {
    if (CheckVehicle(car)) {
        SetTarget(car->RearLeftWheelCollider, car->RearRightWheelCollider, std::clamp(target, 0.0f, 1.0f));
    }
}

void SetAllSuspensionsTargetPos(Vexo_CarControllerV4* car, float target) {
    // All four wheels are required up front, so a car with an incomplete axle is left as it is
    // instead of having only the complete axle moved.
    if (CheckVehicle(car) && HasFourWheels(*car)) {
        SetTarget(car->RearLeftWheelCollider, car->RearRightWheelCollider, std::clamp(target, 0.0f, 1.0f));
        SetTarget(car->FrontLeftWheelCollider, car->FrontRightWheelCollider, std::clamp(target, 0.0f, 1.0f));
    }
}

void SetFrontSuspensionsDistances(Vexo_CarControllerV4* car, float metres) {
    if (!CheckVehicle(car) || !car->FrontLeftWheelCollider || !car->FrontRightWheelCollider) {
        return;
    }
    Suspension(car->FrontLeftWheelCollider).distance = Distance(metres);
    Suspension(car->FrontRightWheelCollider).distance = Distance(metres);
}

void SetRearSuspensionsDistances(Vexo_CarControllerV4* car, float metres) {
    if (!CheckVehicle(car) || !car->RearLeftWheelCollider || !car->RearRightWheelCollider) {
        return;
    }
    Suspension(car->RearLeftWheelCollider).distance = Distance(metres);
    Suspension(car->RearRightWheelCollider).distance = Distance(metres);
    // Extra rear wheels get the same travel as the named pair, and any empty entries are skipped.
    // Spring and damper changes go through SetAxle, which writes to the named pair only.
    for (const Ref<Vexo_WheelCollider>& extra : car->ExtraRearWheelsCollider) {
        if (extra) {
            Suspension(extra).distance = Distance(metres);
        }
    }
}

namespace {

/// Both wheels of an axle take the left wheel's suspension with one value changed.
template <class Change>
void SetAxle(const Ref<Vexo_WheelCollider>& left, const Ref<Vexo_WheelCollider>& right, Change change) {
    // Both wheels are needed: the left supplies the values and the right receives them.
    if (!left || !right) {
        return;
    }
    // A copy, so the change touches no wheel until the loop writes it out. The right wheel also
    // loses its own other values: with left spring 40000 and damper 3000, right damper 2500,
    // setting the spring to 50000 leaves both at 50000 and 3000. Travel distance is not copied.
    WheelParameters::Suspension model = Suspension(left);
    change(model);
    for (const Ref<Vexo_WheelCollider>& wheel : {left, right}) {
        auto& suspension = Suspension(wheel);
        suspension.spring = model.spring;
        suspension.damper = model.damper;
        suspension.targetPosition = model.targetPosition;
    }
}

} // namespace

void SetFrontSuspensionsSpringForce(Vexo_CarControllerV4* car, float spring) {
    if (CheckVehicle(car)) {
        SetAxle(car->FrontLeftWheelCollider, car->FrontRightWheelCollider, [&](auto& s) { s.spring = spring; });
    }
}

void SetRearSuspensionsSpringForce(Vexo_CarControllerV4* car, float spring) {
    if (CheckVehicle(car)) {
        SetAxle(car->RearLeftWheelCollider, car->RearRightWheelCollider, [&](auto& s) { s.spring = spring; });
    }
}

void SetFrontSuspensionsSpringDamper(Vexo_CarControllerV4* car, float damper) {
    if (CheckVehicle(car)) {
        SetAxle(car->FrontLeftWheelCollider, car->FrontRightWheelCollider, [&](auto& s) { s.damper = damper; });
    }
}

void SetRearSuspensionsSpringDamper(Vexo_CarControllerV4* car, float damper) {
    if (CheckVehicle(car)) {
        SetAxle(car->RearLeftWheelCollider, car->RearRightWheelCollider, [&](auto& s) { s.damper = damper; });
    }
}

// Stores the mode unchecked. It must be one of the four that DrivetrainNames covers, because
// SaveStats uses it as an index.
void SetDrivetrainMode(Vexo_CarControllerV4* car, WheelType mode) {
    if (CheckVehicle(car)) {
        car->wheelTypeChoise = mode;
    }
}

void SetGearShiftingThreshold(Vexo_CarControllerV4* car, float value) {
    if (CheckVehicle(car)) {
        car->gearShiftingThreshold = value;
    }
}

// Writes clutchInertia, the same field SaveStats stores under the clutching threshold key.
void SetClutchThreshold(Vexo_CarControllerV4* car, float value) {
    if (CheckVehicle(car)) {
        car->clutchInertia = value;
    }
}

void SetCounterSteering(Vexo_CarControllerV4* car, bool state) {
    if (CheckVehicle(car)) {
        car->useCounterSteering = state;
    }
}

// Not among the stored values, so neither SaveStats nor LoadStats carries it over.
void SetSteeringLimit(Vexo_CarControllerV4* car, bool state) {
    if (CheckVehicle(car)) {
        car->useSteeringLimiter = state;
    }
}

void SetNOS(Vexo_CarControllerV4* car, bool state) {
    if (CheckVehicle(car)) {
        car->useNOS = state;
    }
}

void SetTurbo(Vexo_CarControllerV4* car, bool state) {
    if (CheckVehicle(car)) {
        car->useTurbo = state;
    }
}

// The option on the car itself, saved with the set-up; the preview is switched by SetExhaustFlame.
void SetUseExhaustFlame(Vexo_CarControllerV4* car, bool state) {
    if (CheckVehicle(car)) {
        car->useExhaustFlame = state;
    }
}

void SetRevLimiter(Vexo_CarControllerV4* car, bool state) {
    if (CheckVehicle(car)) {
        car->useRevLimiter = state;
    }
}

void SetMaximumSpeed(Vexo_CarControllerV4* car, float kmh) {
    if (CheckVehicle(car)) {
        // A request for 450 gives 400, and 0 gives 10, so this call cannot bring the car to a
        // standstill or lift the limit.
        car->limitMaxSpeedAt = std::clamp(kmh, 10.0f, 400.0f);
    }
}

void SetMaximumTorque(Vexo_CarControllerV4* car, float torque) {
    if (CheckVehicle(car)) {
        // The lower bound keeps the engine from being left without torque: 0 becomes 50.
        car->maxEngineTorque = std::clamp(torque, 50.0f, 50000.0f);
    }
}

void SetMaximumBrake(Vexo_CarControllerV4* car, float torque) {
    if (CheckVehicle(car)) {
        // Zero is allowed here, unlike for speed and engine torque; negative values become 0.
        car->brakeTorque = std::clamp(torque, 0.0f, 50000.0f);
    }
}

void Repair(Vexo_CarControllerV4* car) {
    if (CheckVehicle(car)) {
        car->Repair();
    }
}

void SetESP(Vexo_CarControllerV4* car, bool state) {
    if (CheckVehicle(car)) {
        car->ESP = state;
    }
}

void SetABS(Vexo_CarControllerV4* car, bool state) {
    if (CheckVehicle(car)) {
        car->ABS = state;
    }
}

void SetTCS(Vexo_CarControllerV4* car, bool state) {
    if (CheckVehicle(car)) {
        car->TCS = state;
    }
}

void SetSH(Vexo_CarControllerV4* car, bool state) {
    if (CheckVehicle(car)) {
        car->steeringHelper = state;
    }
}

// One value feeds both the linear and the angular strength. Neither is saved; only the helper's on
// or off state is.
void SetSHStrength(Vexo_CarControllerV4* car, float strength) {
    if (CheckVehicle(car)) {
        car->steerHelperLinearVelStrength = strength;
        car->steerHelperAngularVelStrength = strength;
        car->steeringHelper = true;
    }
}

// True selects automatic shifting. The choice is not part of the saved set-up.
void SetTransmission(Vexo_CarControllerV4* car, bool automatic) {
    if (CheckVehicle(car)) {
        car->automaticGear = automatic;
    }
}

// Needs the four named wheels because they are read without further tests. The left wheel of each
// axle speaks for both, so a difference between left and right is lost on the next load.
void SaveStats(Vexo_CarControllerV4* car) {
    if (!CheckVehicle(car) || !HasFourWheels(*car)) {
        return;
    }
    PreferenceStore& store = PreferenceStore::Current();
    const auto key = [&](std::string_view suffix) { return Key(*car, suffix); };
    store.SetFloat(key(FrontCamber), car->FrontLeftWheelCollider->camber);
    store.SetFloat(key(RearCamber), car->RearLeftWheelCollider->camber);
    store.SetFloat(key(FrontDistance), Suspension(car->FrontLeftWheelCollider).distance);
    store.SetFloat(key(RearDistance), Suspension(car->RearLeftWheelCollider).distance);
    store.SetFloat(key(FrontSpring), Suspension(car->FrontLeftWheelCollider).spring);
    store.SetFloat(key(RearSpring), Suspension(car->RearLeftWheelCollider).spring);
    store.SetFloat(key(FrontDamper), Suspension(car->FrontLeftWheelCollider).damper);
    store.SetFloat(key(RearDamper), Suspension(car->RearLeftWheelCollider).damper);
    store.SetFloat(key(MaximumSpeed), car->limitMaxSpeedAt);
    store.SetFloat(key(MaximumBrake), car->brakeTorque);
    store.SetFloat(key(MaximumTorque), car->maxEngineTorque);
    // The mode is stored by name, not by number; the table turns it into text and ParseDrivetrain
    // turns it back.
    store.SetString(key(DrivetrainMode), DrivetrainNames[static_cast<int>(car->wheelTypeChoise)]);
    store.SetFloat(key(GearShiftingThreshold), car->gearShiftingThreshold);
    store.SetFloat(key(ClutchingThreshold), car->clutchInertia);
    Vexo_PreferencesX::SetBool(key(CounterSteering), car->useCounterSteering);
    // Without a headlight nothing is written, and a colour stored earlier under this key stays.
    // The same holds below for a rear left wheel without smoke.
    if (const Light* headlight = FirstHeadlight(*car)) {
        Vexo_PreferencesX::SetColor(key(HeadlightsColor), headlight->color);
    }
    // Only the first particle system of the rear left wheel is read, as SetSmokeColor gives all
    // systems the same colour apart from alpha.
    if (const auto& particles = car->RearLeftWheelCollider->allWheelParticles; !particles.empty() && particles[0]) {
        Vexo_PreferencesX::SetColor(key(WheelsSmokeColor), particles[0]->startColor.max);
    }
    Vexo_PreferencesX::SetBool(key(AbsKey), car->ABS);
    Vexo_PreferencesX::SetBool(key(EspKey), car->ESP);
    Vexo_PreferencesX::SetBool(key(TcsKey), car->TCS);
    Vexo_PreferencesX::SetBool(key(ShKey), car->steeringHelper);
    Vexo_PreferencesX::SetBool(key(NosKey), car->useNOS);
    Vexo_PreferencesX::SetBool(key(TurboKey), car->useTurbo);
    Vexo_PreferencesX::SetBool(key(ExhaustFlameKey), car->useExhaustFlame);
    Vexo_PreferencesX::SetBool(key(RevLimiterKey), car->useRevLimiter);
}

// Values pass through the public setters, so limits apply even where nothing was stored: a car
// built with 40 N m of torque leaves here with 50.
void LoadStats(Vexo_CarControllerV4* car) {
    if (!CheckVehicle(car) || !HasFourWheels(*car)) {
        return;
    }
    PreferenceStore& store = PreferenceStore::Current();
    const auto key = [&](std::string_view suffix) { return Key(*car, suffix); };
    SetFrontCambers(car, StoredFloat(key(FrontCamber), car->FrontLeftWheelCollider->camber));
    SetRearCambers(car, StoredFloat(key(RearCamber), car->RearLeftWheelCollider->camber));
    SetFrontSuspensionsDistances(car,
                                 StoredFloat(key(FrontDistance), Suspension(car->FrontLeftWheelCollider).distance));
    SetRearSuspensionsDistances(car, StoredFloat(key(RearDistance), Suspension(car->RearLeftWheelCollider).distance));
    // SetAxle copies the left wheel's damper along with the spring; the damper calls below then
    // write the loaded damper to both wheels.
    SetFrontSuspensionsSpringForce(car, StoredFloat(key(FrontSpring), Suspension(car->FrontLeftWheelCollider).spring));
    SetRearSuspensionsSpringForce(car, StoredFloat(key(RearSpring), Suspension(car->RearLeftWheelCollider).spring));
    SetFrontSuspensionsSpringDamper(car, StoredFloat(key(FrontDamper), Suspension(car->FrontLeftWheelCollider).damper));
    SetRearSuspensionsSpringDamper(car, StoredFloat(key(RearDamper), Suspension(car->RearLeftWheelCollider).damper));
    SetMaximumSpeed(car, StoredFloat(key(MaximumSpeed), car->limitMaxSpeedAt));
    SetMaximumBrake(car, StoredFloat(key(MaximumBrake), car->brakeTorque));
    SetMaximumTorque(car, StoredFloat(key(MaximumTorque), car->maxEngineTorque));
    // Every name that is saved is read, "BIASED" too; anything else leaves the drivetrain alone.
    const std::string drivetrain =
        store.GetString(key(DrivetrainMode), DrivetrainNames[static_cast<int>(car->wheelTypeChoise)]);
    if (const auto mode = ParseDrivetrain(drivetrain)) {
        SetDrivetrainMode(car, *mode);
    }
    SetGearShiftingThreshold(car, StoredFloat(key(GearShiftingThreshold), car->gearShiftingThreshold));
    SetClutchThreshold(car, StoredFloat(key(ClutchingThreshold), car->clutchInertia));
    SetCounterSteering(car, Vexo_PreferencesX::GetBool(key(CounterSteering), car->useCounterSteering));
    SetABS(car, Vexo_PreferencesX::GetBool(key(AbsKey), car->ABS));
    SetESP(car, Vexo_PreferencesX::GetBool(key(EspKey), car->ESP));
    SetTCS(car, Vexo_PreferencesX::GetBool(key(TcsKey), car->TCS));
    SetSH(car, Vexo_PreferencesX::GetBool(key(ShKey), car->steeringHelper));
    SetNOS(car, Vexo_PreferencesX::GetBool(key(NosKey), car->useNOS));
    SetTurbo(car, Vexo_PreferencesX::GetBool(key(TurboKey), car->useTurbo));
    SetUseExhaustFlame(car, Vexo_PreferencesX::GetBool(key(ExhaustFlameKey), car->useExhaustFlame));
    SetRevLimiter(car, Vexo_PreferencesX::GetBool(key(RevLimiterKey), car->useRevLimiter));
    // The colours have no fallback to the car's own value, so the key is tested first. For the
    // headlights this also keeps a car without a stored colour from having its low beams switched
    // on.
    if (store.HasKey(key(WheelsSmokeColor))) {
        SetSmokeColor(car, 0, Vexo_PreferencesX::GetColor(key(WheelsSmokeColor)));
    }
    if (store.HasKey(key(HeadlightsColor))) {
        SetHeadlightsColor(car, Vexo_PreferencesX::GetColor(key(HeadlightsColor)));
    }
}

// Only the reference's left wheels are needed, since they stand for their axles. Steering limit,
// transmission and helper strengths are not copied and stay as they are on the car.
void ResetStats(Vexo_CarControllerV4* car, Vexo_CarControllerV4* reference) {
    if (!CheckVehicle(car) || !CheckVehicle(reference) || !reference->FrontLeftWheelCollider ||
        !reference->RearLeftWheelCollider) {
        return;
    }
    const auto& front = reference->FrontLeftWheelCollider;
    const auto& rear = reference->RearLeftWheelCollider;
    SetFrontCambers(car, front->camber);
    SetRearCambers(car, rear->camber);
    SetFrontSuspensionsDistances(car, Suspension(front).distance);
    SetRearSuspensionsDistances(car, Suspension(rear).distance);
    SetFrontSuspensionsSpringForce(car, Suspension(front).spring);
    SetRearSuspensionsSpringForce(car, Suspension(rear).spring);
    SetFrontSuspensionsSpringDamper(car, Suspension(front).damper);
    SetRearSuspensionsSpringDamper(car, Suspension(rear).damper);
    SetMaximumSpeed(car, reference->limitMaxSpeedAt);
    SetMaximumBrake(car, reference->brakeTorque);
    SetMaximumTorque(car, reference->maxEngineTorque);
    SetDrivetrainMode(car, reference->wheelTypeChoise);
    SetGearShiftingThreshold(car, reference->gearShiftingThreshold);
    SetClutchThreshold(car, reference->clutchInertia);
    SetCounterSteering(car, reference->useCounterSteering);
    SetABS(car, reference->ABS);
    SetESP(car, reference->ESP);
    SetTCS(car, reference->TCS);
    SetSH(car, reference->steeringHelper);
    SetNOS(car, reference->useNOS);
    SetTurbo(car, reference->useTurbo);
    SetUseExhaustFlame(car, reference->useExhaustFlame);
    SetRevLimiter(car, reference->useRevLimiter);
    // The reference car's own colours are not read. Smoke keeps its alpha, and the headlight call
    // turns the low beams on.
    SetSmokeColor(car, 0, Color::White);
    SetHeadlightsColor(car, Color::White);
    // Comes last because SaveStats reads from the car, so what is stored are the limited values: a
    // reference speed of 450 is saved as 400. A car lacking one of its four wheels is reset as far
    // as possible but not saved.
    SaveStats(car);
}

} // namespace tolvane::Vexo_Customization_API
