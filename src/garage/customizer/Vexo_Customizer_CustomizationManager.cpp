/*
 * Puts a car's set-up on its wheel colliders, headlights and tyre smoke, and keeps the matching
 * record. Start-up runs at the end of the frame: it first captures the stock values from the
 * untouched car, then adopts the loadout's record and applies it. Applying and restoring both go
 * through the public setters, which change the car, write the current record and then record and
 * save. The current record is the same object as the loadout's once start-up has adopted it, while
 * the stock record stays a separate object that the setters do not write.
 */
#include "garage/customizer/Vexo_Customizer_CustomizationManager.h"

#include "engine/async/Wait.h"
#include "engine/physics/CastWheel.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Light.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

#include <algorithm>

namespace tolvane {
namespace {

// The two wheels of one axle. Either pointer may be null, so users test each wheel or ask for
// both.
struct Axle {
    Vexo_WheelCollider* left = nullptr;
    Vexo_WheelCollider* right = nullptr;

    bool Both() const { return left && right; }
};

Axle Front(const Vexo_CarControllerV4& car) {
    return {car.FrontLeftWheelCollider.Get(), car.FrontRightWheelCollider.Get()};
}

Axle Rear(const Vexo_CarControllerV4& car) {
    return {car.RearLeftWheelCollider.Get(), car.RearRightWheelCollider.Get()};
}

WheelParameters::Suspension& Suspension(Vexo_WheelCollider& wheel) {
    return wheel.WheelCollider().suspension;
}

float Distance(float metres) {
    // Compared in double, so that 0.01 itself is too short.
    return static_cast<double>(metres) <= 0.01 ? 0.05f : metres;
}

/// Gives both wheels of an axle the left one's spring, damper and target, with one of them changed. False unless the
/// axle has both wheels.
template <class Change>
bool MatchAxleToLeftWheel(const Axle& axle, Change change) {
    if (!axle.Both()) {
        return false;
    }
    // A copy, so the change is complete before either wheel is written. With springs of 30000 on
    // the left and 40000 on the right, changing only the damper to 3000 leaves both wheels with
    // spring 30000 and damper 3000. The right wheel's own spring and target are lost; the travel
    // distance is not touched.
    auto model = Suspension(*axle.left);
    change(model);
    for (Vexo_WheelCollider* wheel : {axle.left, axle.right}) {
        auto& suspension = Suspension(*wheel);
        suspension.spring = model.spring;
        suspension.damper = model.damper;
        suspension.targetPosition = model.targetPosition;
    }
    return true;
}

struct AxleValues {
    float camber = 0.0f;
    float target = 0.0f;
    float distance = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;
};

// Reads one wheel in the record's terms. A wheel resting at 0.4 gives a target of 0.6, and the
// target setters turn that back into 1 - 0.6 = 0.4.
AxleValues ValuesOf(Vexo_WheelCollider& wheel) {
    const auto& suspension = Suspension(wheel);
    // The record's target is what the spring holds up; the wheel's is where it rests.
    return {wheel.camber, 1.0f - suspension.targetPosition, suspension.distance, suspension.spring, suspension.damper};
}

// Reads an axle as one set of values. Averaging needs both wheels: cambers of -2 and -4 give -3,
// and an axle with one wheel gives nothing. Otherwise the right wheel's values win, and the left
// one's serve only when there is no right wheel. An empty result tells the caller to leave its
// fields alone.
std::optional<AxleValues> Take(const Axle& axle, bool averaged) {
    if (averaged) {
        if (!axle.Both()) {
            return std::nullopt;
        }
        const AxleValues a = ValuesOf(*axle.left);
        const AxleValues b = ValuesOf(*axle.right);
        return AxleValues{(a.camber + b.camber) / 2.0f, (a.target + b.target) / 2.0f, (a.distance + b.distance) / 2.0f,
                          (a.spring + b.spring) / 2.0f, (a.damper + b.damper) / 2.0f};
    }
    std::optional<AxleValues> values;
    for (Vexo_WheelCollider* wheel : {axle.left, axle.right}) {
        if (wheel) {
            values = ValuesOf(*wheel);
        }
    }
    return values;
}

} // namespace

// Returns at once with the car still unchanged; the work goes on in the task, which nobody waits
// for.
void Vexo_Customizer_CustomizationManager::Initialize() {
    InitializeAtEndOfFrame().Forget();
}

Task<> Vexo_Customizer_CustomizationManager::InitializeAtEndOfFrame() {
    co_await EndOfFrame(Lifetime());
    if (!customizationData) {
        customizationData = std::make_shared<Vexo_CustomizationData>();
    }
    if (!customizationDataDefault) {
        customizationDataDefault = std::make_shared<Vexo_CustomizationData>();
    }
    // Must come before the loadout is applied, or the customised values would be taken for stock.
    // The flag keeps the first capture when start-up runs again; if there was no car, the flag is
    // still unset and the next run tries again.
    if (!customizationDataDefault->initialized) {
        TakeFromCar(*customizationDataDefault, Capture::Averaged);
    }
    Vexo_Customizer* root = ModApplier();
    // With no loadout record to apply, the car keeps its values, but the stock capture above has
    // already been made.
    if (!root || !root->GetLoadout().customizationData) {
        co_return;
    }
    // From here the manager and the loadout hold the same object, so a setter's write shows in
    // both.
    customizationData = root->GetLoadout().customizationData;
    // A record that was never filled starts from the car as it stands. Its values are the averages
    // of each axle, so applying them also evens out a left and right wheel that differed.
    if (!customizationData->initialized) {
        TakeFromCar(*customizationData, Capture::Averaged);
    }
    // The setters write into the shared record while the values are being read, so they are read
    // from a copy.
    const Vexo_CustomizationData values = *customizationData;
    Apply(values);
}

// Puts the stock values back through the setters, so the current record ends up holding them too.
// The stock record itself is only read and can be restored from again.
void Vexo_Customizer_CustomizationManager::Restore() {
    if (!customizationDataDefault) {
        return;
    }
    const Vexo_CustomizationData stock = *customizationDataDefault;
    Apply(stock);
    if (Vexo_Customizer* root = ModApplier()) {
        // Ties the loadout to this manager's record, so that later setter writes reach the loadout
        // as well.
        root->GetLoadout().customizationData = customizationData;
    }
    // The setters fill the fields but do not set the flag; this capture does, so a later start-up
    // will not read the car again for this record. Taking one wheel is enough here, and it also
    // works for an axle that has only one.
    if (customizationData && !customizationData->initialized) {
        TakeFromCar(*customizationData, Capture::LastWheel);
    }
}

void Vexo_Customizer_CustomizationManager::Repair() {
    if (Vexo_CarControllerV4* car = CarController(); car && car->useDamage) {
        // Only raises a request on the car's damage state; no mending is done in this call.
        car->damage.repairNow = true;
    }
}

// Uses the same setters as a single change, so each value is clamped and recorded in the same way.
// Each of the twelve calls may record and save by itself. Callers pass a copy, not the record that
// the setters write.
void Vexo_Customizer_CustomizationManager::Apply(const Vexo_CustomizationData& record) {
    SetHeadlightsColor(record.headlightColor);
    SetSmokeColor(record.wheelSmokeColor);
    SetFrontCambers(record.cambersFront);
    SetRearCambers(record.cambersRear);
    SetFrontSuspensionsTargetPos(record.suspensionTargetFront);
    SetRearSuspensionsTargetPos(record.suspensionTargetRear);
    SetFrontSuspensionsDistances(record.suspensionDistanceFront);
    SetRearSuspensionsDistances(record.suspensionDistanceRear);
    SetFrontSuspensionsSpringForce(record.suspensionSpringForceFront);
    SetRearSuspensionsSpringForce(record.suspensionSpringForceRear);
    SetFrontSuspensionsSpringDamper(record.suspensionDamperFront);
    SetRearSuspensionsSpringDamper(record.suspensionDamperRear);
}

// Fills a record from the car. Without a car the record and its flag stay as they were, so the
// capture can be tried again later.
void Vexo_Customizer_CustomizationManager::TakeFromCar(Vexo_CustomizationData& record, Capture capture) const {
    Vexo_CarControllerV4* car = CarController();
    if (!car) {
        return;
    }
    const bool averaged = capture == Capture::Averaged;
    if (const auto front = Take(Front(*car), averaged)) {
        record.cambersFront = front->camber;
        record.suspensionTargetFront = front->target;
        record.suspensionDistanceFront = front->distance;
        record.suspensionSpringForceFront = front->spring;
        record.suspensionDamperFront = front->damper;
    }
    if (const auto rear = Take(Rear(*car), averaged)) {
        record.cambersRear = rear->camber;
        record.suspensionTargetRear = rear->target;
        record.suspensionDistanceRear = rear->distance;
        record.suspensionSpringForceRear = rear->spring;
        record.suspensionDamperRear = rear->damper;
    }
    // The first headlight stands for them all. A car without one leaves the record's colour as it
    // was.
    for (const Ref<Vexo_Light>& light : car->AllLights()) {
        if (light && light->lightType == Vexo_Light::LightType::HeadLight) {
            record.headlightColor = light->LightSource().color;
            break;
        }
    }
    // Each particle system overwrites the one before, so the last one found gives the colour,
    // taken from the upper end of its start range. Inactive ones are included, so smoke that is
    // switched off still counts.
    for (const Ref<Vexo_WheelCollider>& wheel : car->AllWheelColliders()) {
        if (!wheel) {
            continue;
        }
        for (ParticleSystem* system : wheel->Object().GetComponentsInChildren<ParticleSystem>(Include::Inactive)) {
            record.wheelSmokeColor = system->startColor.max;
        }
    }
    // Set whenever there was a car to read, even if an axle lacked wheels and its fields kept
    // their earlier values.
    record.initialized = true;
}

void Vexo_Customizer_CustomizationManager::SetHeadlightsColor(const Color& color) {
    Vexo_CarControllerV4* car = CarController();
    // The list is built on the first call that finds headlights and then kept. While it is empty,
    // each call looks again; once it is filled, lights added later are not picked up.
    if (car && _cachedHeadlights.empty()) {
        for (const Ref<Vexo_Light>& light : car->AllLights()) {
            if (light && light->lightType == Vexo_Light::LightType::HeadLight) {
                _cachedHeadlights.push_back(light);
            }
        }
    }
    for (const Ref<Vexo_Light>& light : _cachedHeadlights) {
        if (light) {
            light->LightSource().color = color;
        }
    }
    // The colour is recorded even when there is no car or no headlight to show it.
    customizationData->headlightColor = color;
    RecordAndSave();
}

void Vexo_Customizer_CustomizationManager::SetSmokeColor(const Color& color) {
    Vexo_CarControllerV4* car = CarController();
    // Without wheels nothing is applied and nothing is recorded.
    if (!car || car->AllWheelColliders().empty()) {
        return;
    }
    // A flag instead of a test for an empty list, so a car without smoke is searched once and not
    // on every call.
    if (!_smokeCached) {
        _smokeCached = true;
        for (const Ref<Vexo_WheelCollider>& wheel : car->AllWheelColliders()) {
            if (!wheel) {
                continue;
            }
            for (ParticleSystem* system : wheel->Object().GetComponentsInChildren<ParticleSystem>(Include::Inactive)) {
                // Takes only a system whose object is the first child of its parent; its later
                // siblings keep their own colour.
                if (system->Object().SiblingIndex() == 0) {
                    _cachedSmokeParticles.emplace_back(system);
                }
            }
        }
    }
    // The caller's alpha is dropped: opaque red (1, 0, 0, 1) becomes (1, 0, 0, 0.2). The record
    // keeps this result, so applying it again changes nothing.
    const Color smoke = color.WithAlpha(SmokeAlpha);
    for (const Ref<ParticleSystem>& system : _cachedSmokeParticles) {
        if (system) {
            system->startColor = ColorRange(smoke);
        }
    }
    customizationData->wheelSmokeColor = smoke;
    RecordAndSave();
}

// The angle is used as given, with no limits, and is recorded even when a wheel or the whole car
// is absent.
void Vexo_Customizer_CustomizationManager::SetFrontCambers(float degrees) {
    if (Vexo_CarControllerV4* car = CarController()) {
        for (Vexo_WheelCollider* wheel : {Front(*car).left, Front(*car).right}) {
            if (wheel) {
                wheel->camber = degrees;
            }
        }
    }
    customizationData->cambersFront = degrees;
    RecordAndSave();
}

void Vexo_Customizer_CustomizationManager::SetRearCambers(float degrees) {
    if (Vexo_CarControllerV4* car = CarController()) {
        for (Vexo_WheelCollider* wheel : {Rear(*car).left, Rear(*car).right}) {
            if (wheel) {
                wheel->camber = degrees;
            }
        }
    }
    customizationData->cambersRear = degrees;
    RecordAndSave();
}

void Vexo_Customizer_CustomizationManager::SetFrontSuspensionsTargetPos(float target) {
    // Clamped before use, so the record and the wheels agree: 1.3 is recorded as 1 and the wheels
    // rest at 0.
    target = std::clamp(target, 0.0f, 1.0f);
    if (Vexo_CarControllerV4* car = CarController()) {
        for (Vexo_WheelCollider* wheel : {Front(*car).left, Front(*car).right}) {
            if (wheel) {
                Suspension(*wheel).targetPosition = 1.0f - target;
            }
        }
    }
    customizationData->suspensionTargetFront = target;
    RecordAndSave();
}

void Vexo_Customizer_CustomizationManager::SetRearSuspensionsTargetPos(float target) {
    target = std::clamp(target, 0.0f, 1.0f);
    if (Vexo_CarControllerV4* car = CarController()) {
        for (Vexo_WheelCollider* wheel : {Rear(*car).left, Rear(*car).right}) {
            if (wheel) {
                Suspension(*wheel).targetPosition = 1.0f - target;
            }
        }
    }
    customizationData->suspensionTargetRear = target;
    RecordAndSave();
}

// Each axle records for itself, so one call may save twice.
void Vexo_Customizer_CustomizationManager::SetAllSuspensionsTargetPos(float target) {
    SetFrontSuspensionsTargetPos(target);
    SetRearSuspensionsTargetPos(target);
}

void Vexo_Customizer_CustomizationManager::SetFrontSuspensionsDistances(float metres) {
    metres = Distance(metres);
    if (Vexo_CarControllerV4* car = CarController()) {
        for (Vexo_WheelCollider* wheel : {Front(*car).left, Front(*car).right}) {
            if (wheel) {
                Suspension(*wheel).distance = metres;
            }
        }
    }
    customizationData->suspensionDistanceFront = metres;
    RecordAndSave();
}

void Vexo_Customizer_CustomizationManager::SetRearSuspensionsDistances(float metres) {
    metres = Distance(metres);
    if (Vexo_CarControllerV4* car = CarController()) {
        for (Vexo_WheelCollider* wheel : {Rear(*car).left, Rear(*car).right}) {
            if (wheel) {
                Suspension(*wheel).distance = metres;
            }
        }
    }
    customizationData->suspensionDistanceRear = metres;
    RecordAndSave();
}

void Vexo_Customizer_CustomizationManager::SetFrontSuspensionsSpringForce(float spring) {
    Vexo_CarControllerV4* car = CarController();
    // Both wheels are needed; otherwise the call ends before the record, which then keeps the last
    // value that was applied. The right wheel also takes over the left one's damper and target.
    if (!car || !MatchAxleToLeftWheel(Front(*car), [spring](auto& suspension) { suspension.spring = spring; })) {
        return;
    }
    customizationData->suspensionSpringForceFront = spring;
    RecordAndSave();
}

void Vexo_Customizer_CustomizationManager::SetRearSuspensionsSpringForce(float spring) {
    Vexo_CarControllerV4* car = CarController();
    if (!car || !MatchAxleToLeftWheel(Rear(*car), [spring](auto& suspension) { suspension.spring = spring; })) {
        return;
    }
    customizationData->suspensionSpringForceRear = spring;
    RecordAndSave();
}

void Vexo_Customizer_CustomizationManager::SetFrontSuspensionsSpringDamper(float damper) {
    Vexo_CarControllerV4* car = CarController();
    // As with the spring, an axle short of a wheel is neither changed nor recorded.
    if (!car || !MatchAxleToLeftWheel(Front(*car), [damper](auto& suspension) { suspension.damper = damper; })) {
        return;
    }
    customizationData->suspensionDamperFront = damper;
    RecordAndSave();
}

void Vexo_Customizer_CustomizationManager::SetRearSuspensionsSpringDamper(float damper) {
    Vexo_CarControllerV4* car = CarController();
    if (!car || !MatchAxleToLeftWheel(Rear(*car), [damper](auto& suspension) { suspension.damper = damper; })) {
        return;
    }
    customizationData->suspensionDamperRear = damper;
    RecordAndSave();
}

} // namespace tolvane
