#pragma once

#include "TestTrack.h"

#include <set>

/// The trials that every car goes through. Each starts on a fresh track and only measures.
namespace tolvane::manoeuvres {

struct Parking {
    float creep = 0.0f; // m in a minute
    float shake = 0.0f; // m that a bumper moves within a frame, at most
};

/// How a car is left standing: untouched, with the handbrake pulled, or locked while its driver is out and then handed
/// back to the driver, who touches nothing.
enum class Left { Untouched, Handbrake, HandedBack };

/// Set down at rest on the grade and left there.
inline Parking Park(TestTrack& track, float grade, float heading, Left left) {
    const Quat slope = math::Euler(-std::atan(grade) * math::RadToDeg, 0.0f, 0.0f);
    track.ground->GetTransform().SetPose({slope * Vec3(0.0f, -5.0f, 0.0f), slope});
    track.Place({slope * Vec3(400.0f, 0.05f, 400.0f), slope * math::Euler(0.0f, heading, 0.0f)});
    track.car->canControl = left != Left::HandedBack;
    track.Drive(left == Left::Handbrake ? " " : "", 3.0);
    track.car->canControl = true;
    track.Run(1.0);

    const auto bumper = [&] { return track.car->GetTransform().TransformPoint({0.9f, 0.5f, 2.2f}); };
    const Vec3 start = bumper();
    Vec3 last = start;
    Parking result;
    track.RunUntil(
        [&] {
            result.shake = std::max(result.shake, glm::distance(bumper(), std::exchange(last, bumper())));
            return false;
        },
        60.0);
    result.creep = glm::distance(start, last);
    return result;
}

inline float SprintTo100(TestTrack& track) {
    track.Hold("W");
    return track.RunUntil([&] { return track.Speed() >= 100.0f; }, 15.0);
}

struct FlatOut {
    float secondsTo100 = 0.0f;
    float offLineAt500 = 0.0f; // m
    float speedAt900 = 0.0f;   // km/h at the end of a runway
    float topSpeed = 0.0f;
    std::set<int> gears;
};

inline FlatOut DriveFlatOut(TestTrack& track) {
    FlatOut result;
    result.gears.insert(track.car->currentGear);
    track.Hold("W");
    float time = 0.0f;
    track.RunUntil(
        [&] {
            result.secondsTo100 = track.extremes.speed < 100.0f ? time += static_cast<float>(track.frameSeconds) : time;
            result.gears.insert(track.car->currentGear);
            result.offLineAt500 = track.Position().z < 500.0f ? std::abs(track.Position().x) : result.offLineAt500;
            result.speedAt900 = track.Position().z < 900.0f ? track.Speed() : result.speedAt900;
            return false;
        },
        45.0);
    result.topSpeed = track.extremes.speed;
    return result;
}

struct Stop {
    float distance = 0.0f;
    float turn = 0.0f;         // degrees
    float reverseSpeed = 0.0f; // km/h, three seconds after stopping
};

inline Stop BrakeFrom100(TestTrack& track) {
    SprintTo100(track);
    const Vec3 start = track.Position();
    track.Hold("S");
    track.RunUntil([&] { return track.ForwardSpeed() <= 0.5f; }, 10.0);
    Stop result{glm::distance(start, track.Position()), std::abs(track.Heading())};
    track.Run(3.0);
    result.reverseSpeed = -track.ForwardSpeed();
    return result;
}

struct Turn {
    TestTrack::Extremes extremes;
    float result = 0.0f; // degrees turned, or metres moved over
};

/// Two seconds at full lock with these pedals, then two more without the steering.
inline Turn TurnAt80(TestTrack& track, const std::string& pedals, const std::string& steering) {
    track.Select(TestTrack::Preset::Balanced);
    track.Place({}, 80.0f);
    track.Drive(pedals + steering, 2.0);
    const float turned = std::abs(track.Heading());
    track.Drive(pedals, pedals == "S" ? 0.0 : 2.0);
    return {track.extremes, turned};
}

inline Turn ChangeLaneAt150(TestTrack& track, const std::string& pedals) {
    track.Select(TestTrack::Preset::Balanced);
    track.Place({}, 150.0f);
    track.Drive(pedals + "A", 0.6);
    track.Drive(pedals + "D", 0.7);
    track.Drive(pedals, 0.3);
    const float moved = std::abs(track.Position().x);
    track.Run(2.0);
    return {track.extremes, moved};
}

struct Drift {
    float seconds = 0.0f; // the longest stretch at 12 to 85 degrees and above 30 km/h
    float angle = 0.0f;   // at the end
    float speed = 0.0f;
    float secondsToStraighten = 0.0f;
};

/// Holds throttle and steering for eight seconds, then lets go of both.
inline Drift HoldDrift(TestTrack& track, float entrySpeed, const std::string& steering = "D") {
    track.Select(TestTrack::Preset::Drift);
    track.Place({}, entrySpeed);
    track.Hold("W" + steering);
    Drift result;
    float stretch = 0.0f;
    track.RunUntil(
        [&] {
            result.angle = std::abs(track.SlipAngle());
            result.speed = track.Speed();
            const bool drifting = result.angle >= 12.0f && result.angle <= 85.0f && result.speed > 30.0f;
            stretch = drifting ? stretch + static_cast<float>(track.frameSeconds) : 0.0f;
            result.seconds = std::max(result.seconds, stretch);
            return false;
        },
        8.0);
    track.Hold("");
    result.secondsToStraighten = track.RunUntil(
        [&] { return std::abs(track.SlipAngle()) < 3.0f && std::abs(track.car->Rigid().AngularVelocity().y) < 0.1f; },
        6.0);
    return result;
}

/// Mounts a pavement 15 cm high at an angle.
inline TestTrack::Extremes MountKerb(TestTrack& track, float heading) {
    Ref<BoxCollider> pavement = track.AddBlock({0.0f, 0.075f, 110.0f}, {400.0f, 0.15f, 200.0f});
    track.Place(Pose::Facing({}, heading), 100.0f);
    track.Drive("W", 3.0);
    pavement->Object().DestroyNow();
    return track.extremes;
}

/// What happens from the first touch of the ground on.
inline TestTrack::Extremes DropFrom5(TestTrack& track) {
    track.Place({{0.0f, 5.0f, 0.0f}});
    track.RunUntil([&] { return track.Position().y < 0.05f; }, 3.0);
    track.ResetExtremes();
    track.Run(3.0);
    return track.extremes;
}

struct Crash {
    TestTrack::Extremes extremes;
    float farthest = -math::Infinity; // m of the car's middle beyond the wall's face
};

/// Into a wall 20 cm thick, at top speed.
inline Crash HitWall(TestTrack& track, float heading) {
    constexpr float Face = 30.0f;
    Ref<BoxCollider> wall = track.AddBlock({0.0f, 3.0f, Face + 0.1f}, {2000.0f, 6.0f, 0.2f});
    track.Place(Pose::Facing({}, heading), track.car->maxspeed);
    Crash result;
    track.RunUntil(
        [&] {
            result.farthest = std::max(result.farthest, track.Position().z - Face);
            return false;
        },
        4.0);
    result.extremes = track.extremes;
    wall->Object().DestroyNow();
    return result;
}

} // namespace tolvane::manoeuvres
