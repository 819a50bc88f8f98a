#pragma once

#include "content/sounds/Instruments.h"

#include <array>
#include <map>
#include <string_view>
#include <tuple>

namespace tolvane::synth {

/// The time grid of a piece in four-four: sixteen steps to the bar.
struct Metre {
    static constexpr int StepsPerBar = 16;

    float beatsPerMinute;
    int bars;
    float swing = 0.0f; // how late every second step is, as a share of a step

    float StepSeconds() const { return 15.0f / beatsPerMinute; }
    size_t LoopFrames() const { return Frames(StepSeconds() * static_cast<float>(bars * StepsPerBar)); }
};

/// An instrument's place in the mix.
struct Channel {
    Instrument instrument;
    float gain;
    float pan = 0.0f; // -1 left .. 1 right
    float reverb = 0.0f;
    float echo = 0.0f;
};

/// Collects the notes of a stereo music loop and mixes them. Tails and echoes that run over the end sound at the
/// beginning, so the loop has no seam.
class Arrangement {
public:
    explicit Arrangement(Metre metre);

    void Note(const Channel& channel, int bar, int step, int note, int steps, float strength = 1.0f);
    /// One bar of a drum, a character a step: 'X' hard, 'x' medium, 'o' soft, anything else a rest.
    void Beat(const Channel& channel, int bar, std::string_view pattern);

    /// Writes interleaved stereo at a mean level.
    void MixDown(Samples out, float level);

private:
    void AddEchoes();
    void AddReverb();

    Metre _metre;
    std::array<Buffer, 2> _sides;
    Buffer _reverbSend;
    Buffer _echoSend;
    std::map<std::tuple<uintptr_t, int, int>, Buffer> _notes; // each is rendered once
};

} // namespace tolvane::synth
