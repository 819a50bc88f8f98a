#pragma once

#include "engine/audio/SoundOutput.h"

#include <cmath>
#include <numbers>
#include <span>

namespace tolvane {

/// Measures interleaved stereo from `SoundOutput::TakeRecording`.
struct Recording {
    std::vector<float> samples = SoundOutput::TakeRecording();

    /// The mean level of one side: 0 left, 1 right.
    double Level(size_t side) const {
        double energy = 0.0;
        for (size_t i = side; i < samples.size(); i += 2) {
            energy += samples[i] * samples[i];
        }
        return std::sqrt(2.0 * energy / static_cast<double>(samples.size()));
    }
    double Level() const { return std::hypot(Level(0), Level(1)) / std::numbers::sqrt2; }

    /// The frequency of a plain tone, from its rising zero crossings.
    double Hertz() const {
        int crossings = 0;
        for (size_t i = 2; i < samples.size(); i += 2) {
            crossings += samples[i - 2] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
        }
        return crossings * 2.0 * SoundOutput::SampleRate / static_cast<double>(samples.size());
    }
};

} // namespace tolvane
