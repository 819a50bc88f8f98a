/*
 * Lays notes into two side buffers and two mono sends, then folds the sends back into the sides as
 * echoes and reverb. Note does the placing, and Beat turns a pattern into calls to it. The notes
 * must all be in before MixDown, which filters and adds in place, so an arrangement serves one
 * mixdown: another would add the effects again.
 */
#include "content/sounds/Arrangement.h"

namespace tolvane::synth {
namespace {

/// Four delay lines that feed each other: a warm hall of about two seconds.
class Hall {
public:
    // Reading comes before writing because both use the same slot, so the value read is as old as
    // the line is long.
    std::array<float, 2> Process(float input) {
        for (Line& diffuser : _diffusers) {
            const float delayed = diffuser.Read();
            const float fed = input + 0.6f * delayed;
            diffuser.Write(fed);
            input = delayed - 0.6f * fed;
        }
        for (size_t i = 0; i < _lines.size(); ++i) {
            _damped[i] += 0.45f * (_lines[i].Read() - _damped[i]);
        }
        const auto [a, b, c, d] = _damped;
        // The sign patterns below are orthogonal, so the 0.5 keeps the energy of the mix and 0.82
        // is the loss per pass. At a product of 0.5 or more the low notes would never die away.
        constexpr float Feedback = 0.5f * 0.82f;
        _lines[0].Write(input + Feedback * (a + b + c + d));
        _lines[1].Write(input + Feedback * (a - b + c - d));
        _lines[2].Write(input + Feedback * (a + b - c - d));
        _lines[3].Write(input + Feedback * (a - b - c + d));
        return {0.4f * (a - c), 0.4f * (b - d)};
    }

private:
    struct Line {
        explicit Line(size_t frames) : samples(frames) {}

        float Read() const { return samples[at]; }
        void Write(float sample) {
            samples[at] = sample;
            at = at + 1 == samples.size() ? 0 : at + 1;
        }

        Buffer samples;
        size_t at = 0;
    };

    std::array<Line, 3> _diffusers{Line(211), Line(367), Line(593)};
    std::array<Line, 4> _lines{Line(1789), Line(2281), Line(2843), Line(3461)};
    std::array<float, 4> _damped{};
};

} // namespace

Arrangement::Arrangement(Metre metre)
    : _metre(metre),
      _sides{Buffer(metre.LoopFrames()), Buffer(metre.LoopFrames())},
      _reverbSend(metre.LoopFrames()),
      _echoSend(metre.LoopFrames()) {}

void Arrangement::Note(const Channel& channel, int bar, int step, int note, int steps, float strength) {
    // Strength is left out of the key because it is applied as gain below, so loud and soft hits
    // share one rendering.
    Buffer& sound = _notes[{reinterpret_cast<uintptr_t>(channel.instrument), note, steps}];
    if (sound.empty()) {
        sound = channel.instrument(note, (static_cast<float>(steps) - 0.2f) * _metre.StepSeconds());
    }

    // With a swing of 0.3, step 3 sounds at 3.3 while step 4 stays at 4.
    const float position = static_cast<float>(bar * Metre::StepsPerBar + step) + (step % 2 == 1 ? _metre.swing : 0.0f);
    const size_t start = Frames(position * _metre.StepSeconds());
    const float gain = channel.gain * strength;
    // The squares of the two pan gains add up to 2 at any pan, which keeps the power steady.
    // Beyond -1 or 1 a root would be of a negative number.
    AddWrapped(_sides[0], start, sound, gain * std::sqrt(1.0f - channel.pan));
    AddWrapped(_sides[1], start, sound, gain * std::sqrt(1.0f + channel.pan));
    if (channel.reverb > 0.0f) {
        AddWrapped(_reverbSend, start, sound, gain * channel.reverb);
    }
    if (channel.echo > 0.0f) {
        AddWrapped(_echoSend, start, sound, gain * channel.echo);
    }
}

void Arrangement::Beat(const Channel& channel, int bar, std::string_view pattern) {
    constexpr std::string_view Marks = "oxX";
    constexpr std::array Strengths{0.35f, 0.65f, 1.0f};
    for (size_t step = 0; step < pattern.size(); ++step) {
        if (const size_t mark = Marks.find(pattern[step]); mark != std::string_view::npos) {
            Note(channel, bar, static_cast<int>(step), 0, 1, Strengths[mark]);
        }
    }
}

void Arrangement::MixDown(Samples out, float level) {
    AddEchoes();
    AddReverb();
    for (size_t side = 0; side < 2; ++side) {
        HighPass(28.0f).Apply(_sides[side], true);
        for (size_t i = 0; i < _sides[side].size(); ++i) {
            out[2 * i + side] = _sides[side][i];
        }
    }
    Saturate(out, 0.9f);
    SetLevel(out, level);
}

void Arrangement::AddEchoes() {
    LowPass(2800.0f).Apply(_echoSend, true);
    // At 120 beats a minute the repeats are 0.375 s apart, starting on the right and changing
    // sides, with gains 1, 0.55, 0.30 and so on.
    const size_t dottedEighth = Frames(3.0f * _metre.StepSeconds());
    float gain = 1.0f;
    for (size_t repeat = 1; repeat <= 5; ++repeat) {
        AddWrapped(_sides[repeat % 2], repeat * dottedEighth, _echoSend, gain);
        gain *= 0.55f;
    }
}

void Arrangement::AddReverb() {
    HighPass(220.0f).Apply(_reverbSend, true);
    Hall hall;
    // Runs the end of the loop through the hall and drops the output, so that its tail is already
    // ringing at frame 0. The minimum covers loops shorter than four seconds.
    for (const float sample : Samples(_reverbSend).last(std::min(_reverbSend.size(), Frames(4.0f)))) {
        hall.Process(sample);
    }
    for (size_t i = 0; i < _reverbSend.size(); ++i) {
        const auto [left, right] = hall.Process(_reverbSend[i]);
        _sides[0][i] += left;
        _sides[1][i] += right;
    }
}

} // namespace tolvane::synth
