/*
 * Supplies the building blocks for synthesised sounds: oscillators, looping noise and drift,
 * struck tones and bursts, and final level control. The Add functions mix into a buffer that the
 * caller owns, so sounds can be layered in any order, while the Set functions, Saturate and
 * FinishShot measure the whole buffer and belong after the layering. State lives in the arguments
 * and locals, and randomness comes from given seeds, so equal input gives equal sound.
 */
#include "content/sounds/Synth.h"

#include <algorithm>
#include <numeric>

namespace tolvane::synth {
namespace {

constexpr float Headroom = 0.9f;
constexpr float AudibleDecays = 8.0f; // time constants until a struck sound is 70 dB down

// Starts just above zero so that callers can divide by the result, even for silence. RmsOf does
// the same.
float PeakOf(std::span<const float> samples) {
    float peak = 1e-9f;
    for (const float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

float RmsOf(std::span<const float> samples) {
    const double energy = std::inner_product(samples.begin(), samples.end(), samples.begin(), 1e-18);
    return static_cast<float>(std::sqrt(energy / static_cast<double>(samples.size())));
}

void Scale(Samples samples, float gain) {
    for (float& sample : samples) {
        sample *= gain;
    }
}

// Cuts the range to what fits. In a buffer of one second, 0.5 s from 0.9 s gives the last 4410
// samples, and a start past the end gives an empty span. The start must not be negative.
Samples Stretch(Samples out, float start, float seconds) {
    const size_t first = std::min(Frames(start), out.size());
    return out.subspan(first, std::min(Frames(seconds), out.size() - first));
}

} // namespace

float Oscillator::Sine(float hz) {
    _phase += hz / Rate;
    _phase -= std::floor(_phase);
    return std::sin(Tau * _phase);
}

// Wraps by at most one cycle, so hz must lie between 0 and Rate. With a step of 0.1, the phases
// 0.95 and 0.05 on either side of the jump give 0.65 and -0.65 instead of 0.9 and -0.9.
float Oscillator::Saw(float hz) {
    const float step = hz / Rate;
    _phase += step;
    _phase -= _phase >= 1.0f ? 1.0f : 0.0f;

    // The two samples around the jump are rounded with a parabola, which removes most of the aliasing.
    float value = 2.0f * _phase - 1.0f;
    if (_phase < step) {
        const float t = 1.0f - _phase / step;
        value += t * t;
    } else if (_phase > 1.0f - step) {
        const float t = 1.0f + (_phase - 1.0f) / step;
        value -= t * t;
    }
    return value;
}

Buffer NoiseLoop(size_t frames, uint32_t seed, Biquad filter) {
    Hiss hiss(seed);
    Buffer noise(frames);
    std::ranges::generate(noise, [&] { return hiss.Next(); });
    filter.Apply(noise, true);
    // Measured after filtering, since the filter changes the power.
    Scale(noise, 1.0f / RmsOf(noise));
    return noise;
}

Buffer Wander(size_t frames, uint32_t seed, float hz) {
    Hiss hiss(seed);
    Buffer points(std::max<size_t>(2, static_cast<size_t>(Seconds(frames) * hz)));
    std::ranges::generate(points, [&] { return hiss.Next(); });

    Buffer drift(frames);
    for (size_t i = 0; i < frames; ++i) {
        // Whole-number arithmetic finds the point and the remainder gives the way to the next.
        // With 8 frames and 2 points, frame 5 gives 10: point 1, a quarter of the way back to
        // point 0. That wrap closes the loop.
        const size_t point = i * points.size() / frames;
        const float t = static_cast<float>(i * points.size() % frames) / static_cast<float>(frames);
        drift[i] = std::lerp(points[point], points[(point + 1) % points.size()], t * t * (3.0f - 2.0f * t));
    }
    return drift;
}

// Adds up the drifting speed first, then adjusts the step so that the sum is a whole number of
// cycles. Without drift, 100.4 Hz over one second becomes 100 cycles. The drift must not be empty,
// and depth should stay below 1 to keep the total positive.
Buffer LoopedPhase(float hz, float depth, std::span<const float> drift) {
    const double total = static_cast<double>(drift.size()) + depth * std::accumulate(drift.begin(), drift.end(), 0.0);
    const double step = std::round(total * hz / Rate) / total;

    Buffer phase(drift.size());
    double cycles = 0.0;
    for (size_t i = 0; i < drift.size(); ++i) {
        phase[i] = Tau * static_cast<float>(cycles - std::floor(cycles));
        cycles += step * (1.0 + static_cast<double>(depth) * drift[i]);
    }
    return phase;
}

void AddRing(Samples out, float start, float hz, float decay, float gain) {
    AddThump(out, start, hz, hz, decay, gain);
}

void AddThump(Samples out, float start, float fromHz, float toHz, float decay, float gain) {
    const Samples part = Stretch(out, start, decay * AudibleDecays);
    Oscillator tone;
    for (size_t i = 0; i < part.size(); ++i) {
        const float envelope = Strike(Seconds(i), 0.0007f, decay);
        // The squared envelope makes the pitch fall faster than the loudness: from 150 to 50 Hz,
        // half loudness is already at 75 Hz.
        part[i] += gain * envelope * tone.Sine(std::lerp(toHz, fromHz, envelope * envelope));
    }
}

// The filter is a copy, but the noise source is shared, so successive bursts carry on the noise
// instead of repeating it.
void AddBurst(Samples out, float start, Biquad filter, float attack, float decay, float gain, Hiss& hiss) {
    const Samples part = Stretch(out, start, attack + decay * AudibleDecays);
    for (size_t i = 0; i < part.size(); ++i) {
        part[i] += gain * Strike(Seconds(i), attack, decay) * filter.Process(hiss.Next());
    }
}

// Goes round as often as needed: in a loop of 10, 5 samples from frame 8 fill 8 and 9, then 0 to
// 2. The loop must not be empty.
void AddWrapped(Samples loop, size_t start, std::span<const float> sound, float gain) {
    for (size_t at = start % loop.size(); !sound.empty(); at = 0) {
        const size_t count = std::min(sound.size(), loop.size() - at);
        for (size_t i = 0; i < count; ++i) {
            loop[at + i] += gain * sound[i];
        }
        sound = sound.subspan(count);
    }
}

void Saturate(Samples samples, float drive) {
    const float gain = drive / PeakOf(samples);
    for (float& sample : samples) {
        sample = std::tanh(sample * gain);
    }
}

void SetPeak(Samples samples, float peak) {
    Scale(samples, peak / PeakOf(samples));
}

// The smaller gain wins. Raising an rms of 0.1 to 0.2 needs a gain of 2, but a peak of 0.6 allows
// only 1.5.
void SetLevel(Samples samples, float rms) {
    Scale(samples, std::min(rms / RmsOf(samples), Headroom / PeakOf(samples)));
}

// The order matters: filtering after the fade could leave a tail, and both steps change the peak,
// so that is set last.
void FinishShot(Samples samples, float peak) {
    HighPass(25.0f).Apply(samples, false);
    const size_t fade = samples.size() / 5;
    for (size_t i = 0; i < fade; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    SetPeak(samples, peak);
}

} // namespace tolvane::synth
