/*
 * Keeps a scaled and an unscaled clock for each frame and cuts the scaled one into physics steps
 * of 0.02 s. BeginFrame moves the frame's time on; NextStep must then be called until it answers
 * false, or now and delta stay at a step's values instead of the frame's.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace tolvane {
namespace {

using namespace std::chrono;

constexpr double Step = 0.02;

UtcTime SystemUtc() {
    return floor<milliseconds>(system_clock::now());
}

milliseconds ToMilliseconds(double time) {
    return round<milliseconds>(duration<double>(time));
}

} // namespace

Time::State Time::_state;

double Time::Real() {
    return _state.isVirtual ? _state.virtualReal : duration<double>(steady_clock::now() - _state.start).count();
}

UtcTime Time::Utc() {
    return (_state.isVirtual ? _state.utcAtStart + ToMilliseconds(_state.virtualReal) : SystemUtc()) + _state.utcShift;
}

std::int64_t Time::UnixSeconds() {
    return floor<seconds>(Utc()).time_since_epoch().count();
}

float Time::StepFraction() {
    return static_cast<float>(std::clamp(_state.frameNow / Step - static_cast<double>(_state.steps), 0.0, 1.0));
}

void Time::Start(bool isVirtual, double utcShift) {
    _state = {.isVirtual = isVirtual, .utcAtStart = SystemUtc(), .utcShift = ToMilliseconds(utcShift)};
}

// A frame of 0.4 s at scale 0.5 adds 0.125 s of game time but 0.4 s of unscaled time.
void Time::BeginFrame(double seconds) {
    const double scaled = std::min<double>(seconds, MaxDelta) * _state.scale;
    ++_state.frames;
    _state.unscaledNow += seconds;
    _state.unscaledDelta = static_cast<float>(seconds);
    _state.now = _state.frameNow += scaled;
    _state.delta = _state.frameDelta = static_cast<float>(scaled);
}

bool Time::NextStep() {
    constexpr double Rounding = 1e-9;
    // Multiplied from the step count, not summed, so errors don't pile up; Rounding admits a step
    // that ends just with the frame.
    const double due = static_cast<double>(_state.steps + 1) * Step;
    _state.inStep = due <= _state.frameNow + Rounding;
    _state.steps += _state.inStep ? 1 : 0;
    _state.now = _state.inStep ? due : _state.frameNow;
    _state.delta = _state.inStep ? PhysicsStep : _state.frameDelta;
    return _state.inStep;
}

} // namespace tolvane
