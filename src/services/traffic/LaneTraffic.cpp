/*
 * Joins the simulated drivers of a TrafficFlow to car objects in the scene, where car i of the
 * flow is `_cars[i]`. Each physics step reports knocked cars to the flow, lets it advance, then
 * makes the objects match. Start creates the pool and the flow once; until then, steps and density
 * changes do nothing. The flow calls back into IsSeen to learn whether a place is in view.
 */
#include "services/traffic/LaneTraffic.h"

#include "engine/core/FrameWork.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ObjectTemplate.h"
#include "services/traffic/TrafficCar.h"

#include <algorithm>

namespace tolvane {
namespace {

constexpr float HitRange = 25.0f;   // m from the player, within which cars have their mass
constexpr float ViewCosine = 0.26f; // 75 degrees to each side: the widest screen, and a turn of the camera
constexpr float SenseRange = 30.0f; // m; nearer than this, a car is noticed in any direction
constexpr float CarReach = 4.0f;    // m to each side of a car's centre that must be hidden too
constexpr float CarHeight = 2.2f;   // m

} // namespace

void LaneTraffic::Follow(Transform& player) {
    _player = player;
    _playerBody = player.Object().GetComponent<RigidBody>();
}

void LaneTraffic::Start(Transform& view) {
    _view = view;
    if (!_flow) {
        // The pool comes first because its size is the flow's capacity. A second Start keeps both,
        // and only changes the view and resets the density.
        FillPool();
        _flow.emplace(
            lanes, static_cast<int>(_cars.size()), options, [this](const Vec3& position) { return IsSeen(position); },
            Random::Shared().Next());
    }
    SetDensity(carCount);
    MarkRunning();
}

void LaneTraffic::SetDensity(int cars) {
    if (_flow) {
        _flow->SetDensity(cars);
    }
}

void LaneTraffic::ClearArea(const Vec3& center, float radius) {
    if (!_flow) {
        return;
    }
    _flow->ClearArea(center, radius);
    // If the object stayed active, a freed slot that is sent out again in the next step would be
    // driven to its new place by MoveCars instead of going through Appear.
    for (std::size_t i = 0; i < _flow->Cars().size(); ++i) {
        if (_flow->Cars()[i].state == TrafficFlow::State::Pooled) {
            _cars[i]->Object().SetActive(false);
        }
    }
}

const Waypoint* LaneTraffic::ClosestWaypoint(const Vec3& position) const {
    return lanes->ClosestWaypoint(position);
}

const Waypoint* LaneTraffic::WaypointAt(int index) const {
    return index >= 0 && index < std::ssize(lanes->Waypoints()) ? &lanes->Waypoints()[index] : nullptr;
}

void LaneTraffic::OnPhysicsStep() {
    if (!_flow) {
        return;
    }
    if (_player) {
        _lastKnownPlayer = {_player->GetPose(), _playerBody ? _playerBody->Velocity() : math::Zero};
    }
    // Knocked cars are reported first, so that drivers see them as obstacles in this same step and
    // MoveCars doesn't steer them.
    TrackLooseCars();
    _flow->Step(Time::PhysicsStep, _lastKnownPlayer);
    MoveCars();
}

void LaneTraffic::FillPool() {
    for (int i = 0; i < carCount && !carPool.empty(); ++i) {
        _cars.emplace_back(
            carPool[i % carPool.size()]->Instantiate<TrafficCar>({.parent = &Object(), .active = false}));
    }
}

bool LaneTraffic::IsSeen(const Vec3& position) const {
    const Pose view = _view ? _view->GetPose() : _lastKnownPlayer.pose;
    const Vec3 toCar = position - view.position;
    const float distance = glm::length(toCar);
    if (distance < SenseRange) {
        return true;
    }
    // Compares cosines without dividing: at 50 m, the place must be at least 13 m ahead along the
    // view.
    if (glm::dot(toCar, view.Forward()) < ViewCosine * distance) {
        return false;
    }
    const Vec3 across = math::Normalized(glm::cross(math::Up, toCar)) * CarReach;
    const Vec3 eye = view.position + math::Up;
    // One clear line is enough to be seen. The lines end 2.2 m up, at the centre and at 1.4 m and
    // 4 m to each side.
    return std::ranges::any_of(std::array{0.0f, -0.35f, 0.35f, -1.0f, 1.0f}, [&](float side) {
        return !Physics::CastLine(eye, position + math::Up * CarHeight + across * side,
                                  {.layers = Layers::Bit(Layers::Default), .ignoredBody = _playerBody.Get()});
    });
}

void LaneTraffic::TrackLooseCars() {
    for (int i = 0; i < std::ssize(_flow->Cars()); ++i) {
        TrafficCar& car = *_cars[i];
        // A car taken off the road while loose keeps its flag until Appear clears it. Without the
        // check of the flow's state, its free slot would turn loose again.
        if (car.IsLoose() && _flow->Cars()[i].state != TrafficFlow::State::Pooled) {
            _flow->SetLoose(i, car.body->GetPose());
            if (car.HasSettled() && _flow->TryRejoin(i)) {
                car.Recover();
            }
        }
    }
}

void LaneTraffic::MoveCars() {
    for (std::size_t i = 0; i < _flow->Cars().size(); ++i) {
        const TrafficFlow::Car& driver = _flow->Cars()[i];
        TrafficCar& car = *_cars[i];
        const bool isOut = car.Object().IsActive();
        // A loose car that is already out matches none of these cases and is left to physics.
        if (driver.state == TrafficFlow::State::Pooled) {
            if (isOut) {
                car.Object().SetActive(false);
            }
        } else if (!isOut) {
            const FrameWork::Timed appearing(FrameWork::Kind::TrafficSent);
            car.Appear(driver.pose);
        } else if (driver.state == TrafficFlow::State::Driving) {
            const float distanceSquared = math::LengthSquared(driver.pose.position - _lastKnownPlayer.pose.position);
            car.DriveTo(driver.pose, distanceSquared < math::Square(HitRange));
        }
    }
}

} // namespace tolvane
