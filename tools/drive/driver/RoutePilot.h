#pragma once

#include "engine/math/Pose.h"

#include <memory>
#include <span>
#include <vector>

namespace tolvane {

class TrafficCar;
class MainVehicleBehaviour;
struct Vexo_Inputs;

/// Drives the player's car along a line of points at a town pace, as a careful driver would: it slows for bends and
/// stops for the traffic ahead. For benchmarks and soak tests; a script plays through keys instead.
class RoutePilot {
public:
    struct Tuning {
        float cruise = 45.0f;   // km/h
        float bend = 22.0f;     // km/h through a right angle
        float lookAhead = 9.0f; // m to the point that it steers for
        float fullLock = 35.0f; // degrees of error that turn the wheel all the way
        float headway = 1.3f;   // s behind the traffic ahead, plus its length
    };

    /// A loop drives on from its last point to its first.
    RoutePilot(std::vector<Vec3> route, bool isLoop, const Tuning& tuning);
    RoutePilot(std::vector<Vec3> route, bool isLoop) : RoutePilot(std::move(route), isLoop, Tuning()) {}
    ~RoutePilot();

    /// Sets the car's inputs for this frame. Takes over a car that it has not driven yet.
    void Steer(MainVehicleBehaviour& car);
    /// Through the last point of a route that is no loop.
    bool HasArrived() const { return _arrived; }
    /// m driven along the route.
    float Distance() const { return _distance; }
    /// Where to set the car down to drive on after it was knocked off the route: at the point that it steers for,
    /// facing the next.
    Pose RejoinPose() const;

private:
    bool BacksOff(float wanted, float speed);
    float SpeedFor(const Vec3& position) const;
    bool IsBlocked(std::span<TrafficCar* const> cars, const Vec3& position, const Vec3& forward, float speed) const;

    std::vector<Vec3> _route;
    bool _isLoop;
    Tuning _tuning;
    std::shared_ptr<Vexo_Inputs> _inputs;
    const MainVehicleBehaviour* _car = nullptr;
    std::size_t _next = 1;
    float _distance = 0.0f;
    float _waitingFor = 0.0f; // s
    float _stuckFor = 0.0f;   // s
    float _backingFor = 0.0f; // s
    bool _arrived = false;
};

} // namespace tolvane
