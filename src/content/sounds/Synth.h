#pragma once

#include "engine/audio/Biquad.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

/// The tools that the game's sounds are made with. Nothing here touches the game, so any thread may use them.
namespace tolvane::synth {

using Samples = std::span<float>;
using Buffer = std::vector<float>;

inline constexpr int SampleRate = 44100;
inline constexpr float Rate = SampleRate;
inline constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

/// White noise from a seed of its own: a sound is the same in every run, and leaves the game's random source alone.
class Hiss {
public:
    explicit Hiss(uint32_t seed) : _state(seed * 2654435761u | 1u) {}

    /// -1..1
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(static_cast<int32_t>(_state)) / 2147483648.0f;
    }
    float Between(float low, float high) { return low + (high - low) * (Next() + 1.0f) * 0.5f; }

private:
    uint32_t _state;
};

/// A phase that is moved on one sample at a time.
class Oscillator {
public:
    explicit Oscillator(float phase = 0.0f) : _phase(phase) {}

    float Sine(float hz);
    /// Band-limited.
    float Saw(float hz);

private:
    float _phase;
};

inline size_t Frames(float seconds) {
    return static_cast<size_t>(seconds * Rate + 0.5f);
}
inline float Seconds(size_t frame) {
    return static_cast<float>(frame) / Rate;
}
/// Note 69 is the A at 440 Hz.
inline float NoteHz(int note) {
    return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f);
}
/// The envelope of something struck at time 0.
inline float Strike(float time, float attack, float decay) {
    return time <= 0.0f ? 0.0f : std::min(time / attack, 1.0f) * std::exp(-time / decay);
}

inline Biquad LowPass(float hz, float q = Biquad::FlatQ) {
    return Biquad::LowPass(hz / Rate, q);
}
inline Biquad HighPass(float hz, float q = Biquad::FlatQ) {
    return Biquad::HighPass(hz / Rate, q);
}
inline Biquad BandPass(float hz, float q) {
    return Biquad::BandPass(hz / Rate, q);
}
inline Biquad Peak(float hz, float q, float decibels) {
    return Biquad::Peak(hz / Rate, q, decibels);
}

/// Filtered noise that loops, with a mean power of 1.
Buffer NoiseLoop(size_t frames, uint32_t seed, Biquad filter);
/// A slow random drift of about -1..1 that loops.
Buffer Wander(size_t frames, uint32_t seed, float hz);
/// The phase, in radians, of a tone that drifts by `depth` of its frequency and still ends on a whole cycle.
Buffer LoopedPhase(float hz, float depth, std::span<const float> drift);

/// Adds a damped sine, as of a struck part, at `start` seconds.
void AddRing(Samples out, float start, float hz, float decay, float gain);
/// Adds a tone that falls from one frequency to another: a thump.
void AddThump(Samples out, float start, float fromHz, float toHz, float decay, float gain);
/// Adds a burst of filtered noise.
void AddBurst(Samples out, float start, Biquad filter, float attack, float decay, float gain, Hiss& hiss);
/// Adds `sound` at a frame; what runs over the end comes in at the beginning.
void AddWrapped(Samples loop, size_t start, std::span<const float> sound, float gain);

/// Rounds off the peaks; `drive` is how hard the loudest one is pushed.
void Saturate(Samples samples, float drive);
void SetPeak(Samples samples, float peak);
/// Scales to a mean level, or lower if the peaks would otherwise come near full scale.
void SetLevel(Samples samples, float rms);
/// Makes a single sound start and end in silence, at the given peak.
void FinishShot(Samples samples, float peak);

} // namespace tolvane::synth
