/*
 * One mode decides what a physics step does: append the car's inputs, pose and velocities to
 * `_frames`, or write one stored frame back onto the car. Both step paths end through Stop, which
 * turns a running recording into `recordedClip` before it returns to Neutral.
 */
#include "vehicles/physics/Vexo_Recorder.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

#include <fmt/chrono.h>

namespace tolvane {
namespace {

constexpr size_t InitialCapacity = 3600;

} // namespace

void Vexo_Recorder::Record() {
    if (mode == RecorderMode::Record) {
        Stop();
        return;
    }
    ClearFrames();
    mode = RecorderMode::Record;
    // A replay interrupted by Record never passes through Stop, so the car is given back here.
    SetExternalControl(false);
}

void Vexo_Recorder::Play() {
    if (mode == RecorderMode::Play) {
        Stop();
    } else if (recordedClip) {
        mode = RecorderMode::Play;
        _playbackFrame = 0;
        SetExternalControl(true);
    }
}

void Vexo_Recorder::Stop() {
    if (mode == RecorderMode::Record) {
        SaveRecording();
    }
    mode = RecorderMode::Neutral;
    SetExternalControl(false);
}

void Vexo_Recorder::OnDisable() {
    Stop();
    ClearFrames();
}

void Vexo_Recorder::OnFrame() {
    if (mode == RecorderMode::Record) {
        _recordingTime += Time::Delta();
    }
}

void Vexo_Recorder::OnPhysicsStep() {
    if (mode == RecorderMode::Play) {
        ReplayFrame();
    } else if (mode == RecorderMode::Record) {
        RecordFrame();
    }
}

void Vexo_Recorder::RecordFrame() {
    Vexo_CarControllerV4* car = CarController();
    // With the defaults, 60 steps a second would reach 18000 frames and 300 s together; a slower
    // step rate meets the time limit first. Either way, what was recorded is saved by Stop.
    if (!car || _recordingTime >= maxRecordingDuration || std::ssize(_frames) >= maxRecordingFrames) {
        Stop();
        return;
    }
    _frames.push_back({
        .input = {car->throttleInput, car->brakeInput, car->steerInput, car->handbrakeInput, car->clutchInput,
                  car->boostInput},
        .pose = car->GetTransform().GetPose(),
        .velocity = car->Rigid().Velocity(),
        .angularVelocity = car->Rigid().AngularVelocity(),
    });
}

void Vexo_Recorder::ReplayFrame() {
    Vexo_CarControllerV4* car = CarController();
    if (!car || !recordedClip || _playbackFrame >= recordedClip->frames.size()) {
        Stop();
        return;
    }
    // A clip of three frames uses indices 0, 1 and 2; the fourth step finds the index at the end
    // and stops.
    const Frame& frame = recordedClip->frames[_playbackFrame++];
    car->throttleInput = frame.input.throttleInput;
    car->brakeInput = frame.input.brakeInput;
    car->steerInput = frame.input.steerInput;
    car->handbrakeInput = frame.input.handbrakeInput;
    car->clutchInput = frame.input.clutchInput;
    car->boostInput = frame.input.boostInput;
    car->GetTransform().SetPose(frame.pose);
    car->Rigid().SetVelocity(frame.velocity);
    car->Rigid().SetAngularVelocity(frame.angularVelocity);
}

void Vexo_Recorder::SaveRecording() {
    // A recording without frames keeps the previous clip, and so a clip is never empty.
    if (!_frames.empty()) {
        const std::tm now = fmt::localtime(static_cast<std::time_t>(Time::UnixSeconds()));
        recordedClip = {fmt::format("Recording_{:%Y%m%d_%H%M%S}", now), _frames};
    }
    ClearFrames();
}

void Vexo_Recorder::ClearFrames() {
    _frames.clear();
    // Clearing keeps the capacity, so after a recording that grew it beyond 14400 frames the
    // memory is offered back before the usual 3600 are reserved.
    if (_frames.capacity() > 4 * InitialCapacity) {
        _frames.shrink_to_fit();
    }
    _frames.reserve(InitialCapacity);
    _recordingTime = 0.0f;
}

void Vexo_Recorder::SetExternalControl(bool external) {
    if (Vexo_CarControllerV4* car = CarController()) {
        car->externalController = external;
    }
}

} // namespace tolvane
