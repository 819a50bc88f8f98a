/*
 * Renders single notes as mono buffers for an arrangement to place and mix. The drums layer
 * thumps, rings and bursts at a fixed length, ignoring the note and duration that their shared
 * signature passes in. The pitched instruments hand Held a voice, and it calls that once per frame
 * in time order, which the oscillators and filters inside rely on because they carry state.
 */
#include "content/sounds/Instruments.h"

#include <algorithm>

namespace tolvane::synth {
namespace {

/// Samples `voice(time)` under an envelope that rises, holds for `seconds` and falls to silence.
template <typename Voice>
Buffer Held(float seconds, float attack, float release, Voice voice) {
    // The release is added to the held time, so a note of 0.5 s with a release of 0.25 s fills
    // 0.75 s. Attack and release are divisors and must be above zero.
    Buffer out(Frames(seconds + release));
    for (size_t i = 0; i < out.size(); ++i) {
        const float time = Seconds(i);
        const float fall = std::min((seconds + release - time) / release, 1.0f);
        // A note shorter than its attack starts to fall before reaching full level: a pad held for
        // 0.2 s with an attack of 0.35 s gets to about 57 percent.
        out[i] = std::min(time / attack, 1.0f) * fall * fall * voice(time);
    }
    return out;
}

Buffer Metal(float hz, float decay) {
    Hiss hiss(5);
    // Six decays give the burst room to fade, so the closed hat lasts 0.108 s and the cymbal 3.3
    // s.
    Buffer out(Frames(decay * 6.0f));
    AddBurst(out, 0.0f, HighPass(hz, 1.1f), 0.0008f, decay, 1.0f, hiss);
    LowPass(12500.0f).Apply(out, false);
    FinishShot(out, 1.0f);
    return out;
}

/// A low-pass filter that snaps shut after the note starts.
class ClosingFilter {
public:
    ClosingFilter(float openHz, float shutHz, float decay) : _openHz(openHz), _shutHz(shutHz), _decay(decay) {}

    float Process(float time, float input) {
        // Retuning every 32 frames saves working out the curve for each sample. Frame 0 retunes
        // too, so the initial 1000 Hz of the filter is not heard.
        if (_frame++ % 32 == 0) {
            _filter.Retune(LowPass(std::lerp(_shutHz, _openHz, std::exp(-time / _decay)), 1.3f));
        }
        return _filter.Process(input);
    }

private:
    float _openHz, _shutHz, _decay;
    Biquad _filter = LowPass(1000.0f);
    size_t _frame = 0;
};

} // namespace

Buffer Kick(int, float) {
    Hiss hiss(1);
    Buffer out(Frames(0.4f));
    AddThump(out, 0.0f, 62.0f, 47.0f, 0.09f, 1.0f);
    AddThump(out, 0.0f, 230.0f, 80.0f, 0.018f, 0.7f);
    AddBurst(out, 0.0f, BandPass(3000.0f, 0.8f), 0.0003f, 0.003f, 0.35f, hiss);
    Saturate(out, 1.4f);
    FinishShot(out, 1.0f);
    return out;
}

Buffer Snare(int, float) {
    Hiss hiss(2);
    Buffer out(Frames(0.4f));
    AddThump(out, 0.0f, 240.0f, 175.0f, 0.04f, 0.7f);
    AddBurst(out, 0.0f, BandPass(3200.0f, 0.45f), 0.0008f, 0.07f, 1.3f, hiss);
    // Three bursts at uneven gaps of 9 and 10 ms blur into one clap.
    for (const float clap : {0.0f, 0.009f, 0.019f}) {
        AddBurst(out, clap, BandPass(1300.0f, 1.4f), 0.0005f, 0.01f, 1.4f, hiss);
    }
    FinishShot(out, 1.0f);
    return out;
}

Buffer Rim(int, float) {
    Hiss hiss(3);
    Buffer out(Frames(0.2f));
    AddRing(out, 0.0f, 440.0f, 0.014f, 0.8f);
    AddRing(out, 0.0f, 1680.0f, 0.009f, 0.6f);
    AddBurst(out, 0.0f, BandPass(2600.0f, 0.9f), 0.0004f, 0.025f, 1.0f, hiss);
    FinishShot(out, 1.0f);
    return out;
}

Buffer ClosedHat(int, float) {
    return Metal(7500.0f, 0.018f);
}

Buffer OpenHat(int, float) {
    return Metal(6800.0f, 0.075f);
}

Buffer Cymbal(int, float) {
    return Metal(4500.0f, 0.55f);
}

Buffer RoundBass(int note, float seconds) {
    const float hz = NoteHz(note);
    Oscillator string;
    Oscillator octave;
    return Held(seconds, 0.008f, 0.07f, [&](float time) {
        const float tone = string.Sine(hz) + 0.4f * std::exp(-time / 0.3f) * octave.Sine(2.0f * hz);
        // The decay sits inside the tanh, so the tone is driven at the start and grows rounder as
        // it fades.
        return std::tanh(1.4f * tone * std::exp(-time / 1.4f));
    });
}

Buffer SawBass(int note, float seconds) {
    const float hz = NoteHz(note);
    Oscillator saw(0.5f);
    Oscillator sub(0.5f); // in phase with the saw's fundamental
    ClosingFilter filter(1700.0f, 260.0f, 0.07f);
    // The sub goes round the filter and keeps its weight as the saw closes down to 260 Hz.
    return Held(seconds, 0.004f, 0.03f,
                [&](float time) { return 0.7f * filter.Process(time, saw.Saw(hz)) - 0.45f * sub.Sine(hz); });
}

Buffer ElectricPiano(int note, float seconds) {
    const float hz = NoteHz(note);
    Oscillator bar;
    Oscillator modulator;
    Oscillator tine;
    return Held(seconds, 0.004f, 0.25f, [&](float time) {
        // Modulating at the note's own pitch adds harmonics. The depth falls from 1.55 towards
        // 0.35, so the strike is bright and the rest mellow.
        const float bark = (0.35f + 1.2f * std::exp(-time / 0.35f)) * modulator.Sine(hz);
        const float tone = bar.Sine(hz * (1.0f + bark)) + 0.07f * std::exp(-time / 0.06f) * tine.Sine(hz * 7.0f);
        return tone * std::exp(-time / 1.6f);
    });
}

Buffer Vibraphone(int note, float seconds) {
    const float hz = NoteHz(note);
    Oscillator bar;
    Oscillator overtone;
    Oscillator fan;
    return Held(seconds, 0.003f, 0.6f, [&](float time) {
        const float tone = bar.Sine(hz) + 0.22f * std::exp(-time / 0.16f) * overtone.Sine(hz * 4.0f);
        // The tremolo moves between 0.7 and 1 of the level.
        return tone * std::exp(-time / 0.9f) * (0.85f + 0.15f * fan.Sine(4.6f));
    });
}

Buffer Pad(int note, float seconds) {
    const float hz = NoteHz(note);
    Oscillator flat(0.1f);
    Oscillator centre(0.43f);
    Oscillator sharp(0.81f);
    Biquad filter = LowPass(1500.0f, 0.6f);
    return Held(seconds, 0.35f, 0.6f, [&](float) {
        // The outer saws are detuned by unequal amounts, so at 440 Hz they beat against the centre
        // about 2.0 and 2.3 times a second and the pattern is slow to repeat.
        return 0.5f * filter.Process(flat.Saw(hz * 0.9955f) + centre.Saw(hz) + sharp.Saw(hz * 1.0052f));
    });
}

Buffer Pluck(int note, float seconds) {
    const float hz = NoteHz(note);
    Oscillator first;
    Oscillator second(0.5f);
    ClosingFilter filter(4800.0f, 700.0f, 0.06f);
    return Held(seconds, 0.002f, 0.12f, [&](float time) {
        return filter.Process(time, first.Saw(hz) - 0.6f * second.Saw(hz * 1.003f)) * std::exp(-time / 0.16f);
    });
}

Buffer Lead(int note, float seconds) {
    const float hz = NoteHz(note);
    Oscillator first;
    Oscillator second(0.2f);
    Oscillator vibrato;
    ClosingFilter filter(4200.0f, 2200.0f, 0.25f);
    return Held(seconds, 0.015f, 0.16f, [&](float time) {
        // Vibrato waits 0.2 s and is full after about 0.53 s, so short notes stay straight. Both
        // saws follow the same bend and keep their spacing.
        const float bent = hz * (1.0f + 0.006f * std::clamp(time * 3.0f - 0.6f, 0.0f, 1.0f) * vibrato.Sine(5.4f));
        return 0.65f * filter.Process(time, first.Saw(bent * 0.998f) + 0.6f * second.Saw(bent * 1.003f));
    });
}

} // namespace tolvane::synth
