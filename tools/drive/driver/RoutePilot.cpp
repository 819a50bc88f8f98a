#include "driver/RoutePilot.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "services/traffic/Traffic.h"
#include "services/traffic/TrafficCar.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {
namespace {

constexpr float CarLength = 5.0f; // m
constexpr float HalfWidth = 1.0f; // m, of a car

Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

} // namespace

RoutePilot::RoutePilot(std::vector<Vec3> route, bool isLoop, const Tuning& tuning)
    : _route(std::move(route)), _isLoop(isLoop), _tuning(tuning), _inputs(std::make_shared<Vexo_Inputs>()) {}

RoutePilot::~RoutePilot() = default;

void RoutePilot::Steer(MainVehicleBehaviour& car) {
    Vexo_CarControllerV4& controller = *car.vehicleController;
    if (_car != &car) {
        _car = &car;
        controller.OverrideInputs(_inputs);
    }
    const Transform& transform = car.GetTransform();
    const Vec3 position = transform.Position();
    const Vec3 heading = Flat(transform.Forward());
    const auto isPassed = [&](const Vec3& point) {
        const Vec3 toPoint = Flat(point - position);
        const float distance = glm::length(toPoint);
        // A point that a bend was cut short of counts once it is behind.
        return distance < _tuning.lookAhead ||
               (distance < 2.0f * _tuning.lookAhead && glm::dot(toPoint, heading) < 0.0f);
    };
    while (!_arrived && isPassed(_route[_next])) {
        const std::size_t previous = _next == 0 ? _route.size() - 1 : _next - 1;
        _distance += glm::distance(_route[previous], _route[_next]);
        if (_next + 1 < _route.size()) {
            ++_next;
        } else if (_isLoop) {
            _next = 0;
        } else {
            _arrived = true;
        }
    }
    *_inputs = {};
    if (_arrived) {
        _inputs->brakeInput = 1.0f;
        return;
    }
    const Vec3 toTarget = Flat(_route[_next] - position);
    const float error = math::SignedAngle(heading, toTarget, math::Up);
    _inputs->steerInput = math::Clamp(error / _tuning.fullLock, -1.0f, 1.0f);

    const float speed = controller.speed; // km/h
    // One that has waited long in a standoff edges on, as a driver would.
    constexpr float Patience = 5.0f; // s
    constexpr float Creep = 8.0f;    // km/h
    // One walk of the traffic's objects serves both looks.
    const Traffic* traffic = Traffic::Running();
    const std::vector<TrafficCar*> cars =
        traffic ? traffic->Object().GetComponentsInChildren<TrafficCar>() : std::vector<TrafficCar*>{};
    const bool blocked = IsBlocked(cars, position, heading, speed) || IsBlocked(cars, position, toTarget, speed);
    _waitingFor = blocked ? _waitingFor + Time::Delta() : 0.0f;
    const float wanted = !blocked ? SpeedFor(position) : (_waitingFor > Patience ? Creep : 0.0f);
    if (BacksOff(wanted, speed)) {
        return;
    }
    if (speed < wanted) {
        _inputs->throttleInput = math::Clamp01(0.15f * (wanted - speed) + 0.3f);
    } else if (speed > wanted + 4.0f || wanted == 0.0f) {
        _inputs->brakeInput = math::Clamp01(0.1f * (speed - wanted) + (wanted == 0.0f ? 0.5f : 0.0f));
    }
}

Pose RoutePilot::RejoinPose() const {
    const std::size_t after = _next + 1 < _route.size() ? _next + 1 : 0;
    return {_route[_next], math::LookRotation(Flat(_route[after] - _route[_next]))};
}

/// A car that is caught on something backs away from it, turning the other way, and tries again.
bool RoutePilot::BacksOff(float wanted, float speed) {
    constexpr float Patience = 3.0f; // s
    constexpr float BackingTime = 2.0f;
    const float step = Time::Delta();
    _stuckFor = wanted > 0.0f && speed < 1.0f ? _stuckFor + step : 0.0f;
    if (_stuckFor > Patience) {
        _stuckFor = 0.0f;
        _backingFor = BackingTime;
    }
    if (_backingFor <= 0.0f) {
        return false;
    }
    _backingFor -= step;
    _inputs->steerInput = -_inputs->steerInput;
    _inputs->throttleInput = 0.0f;
    _inputs->brakeInput = 1.0f; // held at a standstill, the brake drives backwards
    return true;
}

/// Slower into a bend, by how sharp the turn at the next point is.
float RoutePilot::SpeedFor(const Vec3& position) const {
    const std::size_t after = _next + 1 < _route.size() ? _next + 1 : (_isLoop ? 0 : _next);
    const Vec3 in = Flat(_route[_next] - position);
    const Vec3 out = Flat(_route[after] - _route[_next]);
    if (after == _next || math::LengthSquared(out) < 1e-4f || math::LengthSquared(in) < 1e-4f) {
        return _tuning.cruise;
    }
    const float turn = std::abs(math::SignedAngle(in, out, math::Up));
    return math::Lerp(_tuning.cruise, _tuning.bend, math::Clamp01(turn / 90.0f));
}

/// A traffic car in the lane ahead, within the stopping distance.
bool RoutePilot::IsBlocked(std::span<TrafficCar* const> cars, const Vec3& position, const Vec3& forward,
                           float speed) const {
    const float reach = CarLength + 4.0f + speed / 3.6f * _tuning.headway;
    const Vec3 heading = glm::normalize(forward);
    for (const TrafficCar* car : cars) {
        const Vec3 offset = Flat(car->body->Position() - position);
        const float ahead = glm::dot(offset, heading);
        const float aside = glm::length(offset - heading * ahead);
        if (ahead > 0.0f && ahead < reach && aside < 2.0f * HalfWidth + 0.2f) {
            return true;
        }
        // Cars that cross its way at a junction go first.
        const Vec3 velocity = Flat(car->body->Velocity());
        const float crossingSpeed = glm::length(velocity - heading * glm::dot(velocity, heading));
        if (ahead > 0.0f && ahead < reach + 12.0f && aside < 14.0f && crossingSpeed > 2.0f &&
            glm::dot(velocity, offset) < 0.0f) {
            return true;
        }
    }
    return false;
}

} // namespace tolvane
