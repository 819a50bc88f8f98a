/*
 * Derives the coefficients of second-order filters and runs them over sample buffers. The
 * factories share the cosine and alpha from Pole, and the constructor divides by a0, so Process
 * needs no division.
 */
#include "engine/audio/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tolvane {
namespace {

struct Pole {
    Pole(float frequency, float q) {
        // The limits keep the angle between 0 and pi, where the sine is positive; alpha is then
        // above 0 and a0 above 1.
        const double angle = 2.0 * std::numbers::pi * std::clamp(frequency, 1e-5f, 0.49f);
        cos = std::cos(angle);
        alpha = std::sin(angle) / (2.0 * std::max(q, 0.01f));
    }

    double cos;
    double alpha;
};

} // namespace

Biquad Biquad::LowPass(float frequency, float q) {
    const Pole p(frequency, q);
    return {(1 - p.cos) / 2, 1 - p.cos, (1 - p.cos) / 2, 1 + p.alpha, -2 * p.cos, 1 - p.alpha};
}

Biquad Biquad::HighPass(float frequency, float q) {
    const Pole p(frequency, q);
    return {(1 + p.cos) / 2, -1 - p.cos, (1 + p.cos) / 2, 1 + p.alpha, -2 * p.cos, 1 - p.alpha};
}

Biquad Biquad::BandPass(float frequency, float q) {
    const Pole p(frequency, q);
    return {p.alpha, 0, -p.alpha, 1 + p.alpha, -2 * p.cos, 1 - p.alpha};
}

Biquad Biquad::Peak(float frequency, float q, float decibels) {
    const Pole p(frequency, q);
    // The gain multiplies above and divides below, so it counts twice at the centre: 6 dB gives
    // 1.41 here and about 2 there.
    const double gain = std::pow(10.0, decibels / 40.0);
    return {1 + p.alpha * gain, -2 * p.cos, 1 - p.alpha * gain, 1 + p.alpha / gain, -2 * p.cos, 1 - p.alpha / gain};
}

void Biquad::Apply(std::span<float> samples, bool looped, size_t stride) {
    if (looped) {
        constexpr size_t SettlingFrames = 16384;
        // Rounds up, because a span that starts at the second channel lacks the last frame's tail:
        // 7 samples at stride 2 are 4 frames.
        const size_t frames = (samples.size() + stride - 1) / stride;
        for (size_t frame = frames - std::min(frames, SettlingFrames); frame < frames; ++frame) {
            // The output is dropped; only the filter's memory matters, as if the loop had already
            // been playing.
            Process(samples[frame * stride]);
        }
    }
    for (size_t i = 0; i < samples.size(); i += stride) {
        samples[i] = Process(samples[i]);
    }
}

} // namespace tolvane
