/*
 * Builds effects by layering thumps, rings, filtered noise and wavering tones into the caller's
 * buffer. One-shots end with FinishShot and loops with SetLevel, after their layers are in. Most
 * layers are added to what the buffer holds, so it has to start out silent. Noise comes from fixed
 * seeds, with the take added where a sound has variants. Draws from a Hiss follow on from each
 * other, so an extra draw changes the ones after it.
 */
#include "content/sounds/EffectSynth.h"

#include <algorithm>

namespace tolvane::synth {
namespace {

/// A small struck bar: the voice of the menus.
void AddChime(Samples out, float start, int note, float decay, float gain) {
    // The upper partials lie slightly off the octaves and fade sooner, so a chime starts bright
    // and ends as a nearly pure tone.
    const float hz = NoteHz(note);
    AddRing(out, start, hz, decay, gain);
    AddRing(out, start, hz * 2.003f, decay * 0.55f, gain * 0.3f);
    AddRing(out, start, hz * 4.02f, decay * 0.2f, gain * 0.12f);
}

/// Noise that swells and sinks by `depth`, about `flutterHz` times a second.
void AddNoiseBed(Samples out, uint32_t seed, Biquad filter, float gain, float flutterHz, float depth) {
    const Buffer noise = NoiseLoop(out.size(), seed, filter);
    // The offset keeps the flutter's seed clear of the seeds that the beds in this file use for
    // their noise.
    const Buffer flutter = Wander(out.size(), seed + 100, flutterHz);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] += gain * noise[i] * (1.0f + depth * flutter[i]);
    }
}

/// A wavering tone with the given strengths of its harmonics.
void AddWhine(Samples out, std::span<const float> phase, std::initializer_list<float> harmonics) {
    // Whole multiples matter: if the phase ends the loop on a whole turn, so does each harmonic.
    // The phase needs at least as many entries as the output.
    float order = 1.0f;
    for (const float gain : harmonics) {
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] += gain * std::sin(order * phase[i]);
        }
        order += 1.0f;
    }
}

/// Stones or stalks striking the wheel arch, all through a loop.
void AddGrains(Samples out, uint32_t seed, float perSecond, float lowHz, float highHz, float gain) {
    Hiss hiss(seed);
    Buffer grain(Frames(0.03f));
    // The count follows the length, so 120 a second makes 240 grains in a two-second loop.
    for (int left = static_cast<int>(perSecond * Seconds(out.size())); left > 0; --left) {
        // The buffer is reused, and without clearing it a grain would still carry the ones before
        // it.
        std::ranges::fill(grain, 0.0f);
        AddBurst(grain, 0.0f, BandPass(hiss.Between(lowHz, highHz), 3.0f), 0.0004f, 0.0035f, 1.0f, hiss);
        const float size = hiss.Between(0.2f, 1.0f);
        // Squaring the size makes small grains common and loud ones rare: 0.2 becomes 0.04, while
        // 1 stays 1. A grain that starts near the end carries on at the beginning.
        AddWrapped(out, Frames(hiss.Between(0.0f, Seconds(out.size()))), grain, gain * size * size);
    }
}

} // namespace

void RenderClick(Samples out) {
    Hiss hiss(1);
    AddThump(out, 0.0f, 1250.0f, 820.0f, 0.011f, 1.0f);
    AddRing(out, 0.0f, 2350.0f, 0.005f, 0.3f);
    AddBurst(out, 0.0f, BandPass(4200.0f, 1.2f), 0.0003f, 0.002f, 0.5f, hiss);
    FinishShot(out, 0.5f);
}

void RenderBack(Samples out) {
    // The notes step down here and climb in RenderConfirm, which tells the two apart by ear.
    AddChime(out, 0.0f, 76, 0.022f, 1.0f);
    AddChime(out, 0.055f, 69, 0.035f, 0.9f);
    FinishShot(out, 0.45f);
}

void RenderConfirm(Samples out) {
    AddChime(out, 0.0f, 72, 0.05f, 0.8f);
    AddChime(out, 0.055f, 79, 0.06f, 0.9f);
    AddChime(out, 0.11f, 84, 0.11f, 1.0f);
    FinishShot(out, 0.5f);
}

void RenderCoin(Samples out) {
    Hiss hiss(2);
    AddBurst(out, 0.0f, HighPass(6000.0f), 0.0005f, 0.012f, 0.3f, hiss);
    float start = 0.0f;
    float decay = 0.07f;
    for (const int note : {81, 88, 93, 97}) {
        AddChime(out, start, note, decay, note == 97 ? 0.6f : 1.0f);
        // A faint copy follows 0.19 s after each note. The last note starts at 0.144 s, so the
        // copies begin when the run is over.
        AddChime(out, start + 0.19f, note, decay, 0.16f);
        start += 0.048f;
        decay += 0.04f;
    }
    FinishShot(out, 0.65f);
}

void RenderStarter(Samples out) {
    constexpr float Catches = 0.85f; // s; the running engine takes over just after
    Hiss hiss(3);
    AddBurst(out, 0.0f, BandPass(1800.0f, 2.0f), 0.0005f, 0.012f, 1.6f, hiss);

    Oscillator pinion;
    Oscillator compression;
    Biquad housing = LowPass(1900.0f, 1.6f);
    Biquad block = LowPass(260.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float time = Seconds(i);
        // The compression strokes quicken from 7 a second to about 10 at the catch, and the
        // motor's pitch sags by up to 17 percent at the peak of a stroke.
        const float stroke = compression.Sine(7.0f + 4.0f * time);
        // Fades in over 0.06 s, holds until 0.85 s and is gone by 0.95 s, so the starter overlaps
        // the first firings.
        const float engaged = std::min(time / 0.06f, 1.0f) * std::clamp((Catches + 0.1f - time) / 0.1f, 0.0f, 1.0f);
        const float motor = housing.Process(pinion.Saw((250.0f + 90.0f * time) * (1.0f - 0.17f * stroke)));
        out[i] += engaged * (0.2f * motor + 5.0f * block.Process(hiss.Next()) * std::max(stroke, 0.0f));
    }

    float gap = 0.05f;
    // Firings begin at 0.77 s and close up: the gaps run 0.039, 0.030, 0.024 and 0.019 s, then
    // stay at 0.016 s. The lower limit also keeps the loop advancing by a real amount, so that it
    // reaches the end.
    for (float time = Catches - 0.08f; time < Seconds(out.size()); time += gap) {
        const float gain = 1.3f * Strike(time - Catches + 0.14f, 0.16f, 0.3f);
        AddThump(out, time, 150.0f, 70.0f, 0.018f, gain);
        AddBurst(out, time, LowPass(900.0f), 0.001f, 0.008f, 2.0f * gain, hiss);
        gap = std::max(0.016f, gap * 0.78f);
    }
    FinishShot(out, 0.7f);
}

void RenderIndicator(Samples out) {
    Hiss hiss(4);
    // Two ticks, the second lower, with the noise centred at 1.7 times the ring: 3230 Hz and then
    // 2380 Hz.
    for (const auto& [start, hz] : {std::pair{0.0f, 1900.0f}, std::pair{0.42f, 1400.0f}}) {
        AddRing(out, start, hz, 0.004f, 1.0f);
        AddBurst(out, start, BandPass(hz * 1.7f, 2.0f), 0.0002f, 0.003f, 1.5f, hiss);
    }
    FinishShot(out, 0.3f);
}

void RenderBump(Samples out) {
    Hiss hiss(5);
    AddThump(out, 0.0f, 130.0f, 52.0f, 0.055f, 1.0f);
    AddBurst(out, 0.0f, LowPass(420.0f), 0.002f, 0.035f, 3.0f, hiss);
    AddBurst(out, 0.035f, BandPass(1100.0f, 3.0f), 0.001f, 0.015f, 0.5f, hiss);
    FinishShot(out, 0.5f);
}

void RenderTyreBurst(Samples out) {
    Hiss hiss(6);
    AddThump(out, 0.0f, 240.0f, 60.0f, 0.045f, 1.0f);
    AddBurst(out, 0.0f, LowPass(3500.0f), 0.0004f, 0.02f, 2.5f, hiss);
    // The escaping air starts just after the crack, with a slower onset and a much longer decay,
    // so it does not blunt the bang.
    AddBurst(out, 0.01f, BandPass(4200.0f, 0.8f), 0.02f, 0.25f, 0.5f, hiss);
    FinishShot(out, 0.8f);
}

void RenderTyreInflate(Samples out) {
    Hiss hiss(7);
    Biquad valve = BandPass(1500.0f, 3.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        // The band climbs by 3000 Hz a second, from 1500 Hz at the start to 3000 Hz after half a
        // second.
        valve.Retune(BandPass(1500.0f + 3000.0f * Seconds(i), 3.0f));
        out[i] = Strike(Seconds(i), 0.08f, 0.6f) * valve.Process(hiss.Next());
    }
    FinishShot(out, 0.35f);
}

void RenderGearShift(Samples out, uint32_t take) {
    // Takes 0 to 9 keep their seeds apart from those of the crash, which start at 20.
    Hiss hiss(10 + take);
    // Drawn once and shared by the three layers below, so the thump, ring and noise of the gear
    // going in land together.
    const float engages = hiss.Between(0.05f, 0.075f);
    AddBurst(out, 0.0f, BandPass(hiss.Between(1700.0f, 2300.0f), 2.5f), 0.0005f, 0.007f, 1.5f, hiss);
    AddThump(out, engages, 210.0f, 85.0f, 0.028f, 1.0f);
    AddRing(out, engages, hiss.Between(780.0f, 980.0f), 0.012f, 0.3f);
    AddBurst(out, engages, BandPass(1300.0f, 1.2f), 0.0005f, 0.012f, 1.6f, hiss);
    FinishShot(out, 0.8f);
}

void RenderCrash(Samples out, uint32_t take) {
    Hiss hiss(20 + take);
    AddThump(out, 0.0f, 150.0f, hiss.Between(42.0f, 56.0f), 0.1f, 1.5f);
    AddBurst(out, 0.0f, LowPass(700.0f), 0.001f, 0.09f, 6.0f, hiss);
    AddBurst(out, 0.0f, BandPass(2200.0f, 0.6f), 0.0005f, 0.035f, 2.6f, hiss);
    for (int panel = 0; panel < 14; ++panel) {
        // Drawing the exponent spreads the panels evenly over the octaves from 170 Hz to about
        // 2060 Hz, where drawing the frequency would crowd them at the top.
        const float hz = 170.0f * std::exp2(hiss.Between(0.0f, 3.6f));
        AddRing(out, hiss.Between(0.0f, 0.03f), hz, hiss.Between(0.02f, 0.09f), 0.17f);
    }
    for (int fold = 0; fold < 22; ++fold) {
        const float start = hiss.Between(0.01f, 0.26f);
        // Later folds are softer: the gain falls from 3.1 at 0.01 s to 0.6 at 0.26 s. Starts of
        // 0.32 s or more would turn it negative.
        AddBurst(out, start, BandPass(hiss.Between(500.0f, 2800.0f), 4.0f), 0.0005f, 0.014f, 3.2f - 10.0f * start,
                 hiss);
    }
    // Saturation comes before the shards, so the body of the crash is driven hard while the shards
    // stay undistorted.
    Saturate(out, 2.4f);
    // Take 0 has no shards, take 1 has nine and take 2 eighteen.
    for (uint32_t shard = 0; shard < 9 * take; ++shard) {
        const float start = hiss.Between(0.06f, 0.7f);
        AddRing(out, start, hiss.Between(3200.0f, 8500.0f), hiss.Between(0.006f, 0.025f), 0.1f * (0.8f - start));
    }
    FinishShot(out, 0.8f);
}

void RenderBlowOff(Samples out, uint32_t take) {
    Hiss hiss(30 + take);
    Biquad valve = BandPass(4000.0f, 1.8f);
    Oscillator flutter;
    // Take 0 is a plain hiss. Take 1 swings between 0.65 and 1.35 of the level and take 2 between
    // 0.3 and 1.7; from take 3 the chop dips below zero.
    const float depth = 0.35f * static_cast<float>(take);
    for (size_t i = 0; i < out.size(); ++i) {
        const float time = Seconds(i);
        // The band sinks from 4500 Hz towards 1900 Hz and is at about 2860 Hz after 0.16 s. The
        // first pass retunes before any noise is filtered, so the initial 4000 Hz is not heard.
        valve.Retune(BandPass(1900.0f + 2600.0f * std::exp(-time / 0.16f), 1.8f));
        const float chop = 1.0f + depth * flutter.Sine(24.0f - 16.0f * time);
        out[i] = Strike(time, 0.012f, 0.13f) * chop * valve.Process(hiss.Next());
    }
    FinishShot(out, 0.45f);
}

void RenderExhaustPop(Samples out, uint32_t take) {
    Hiss hiss(40 + take);
    float gain = 1.0f;
    // The first pop is at full strength and the later ones are weaker. No pop starts in the last
    // 0.1 s, which leaves it time to die away, so a buffer of 0.1 s or less gets none.
    for (float start = 0.0f; start < Seconds(out.size()) - 0.1f; start += hiss.Between(0.045f, 0.12f)) {
        AddThump(out, start, hiss.Between(190.0f, 280.0f), 70.0f, 0.018f, gain);
        AddBurst(out, start, LowPass(hiss.Between(1200.0f, 2800.0f)), 0.0004f, 0.011f, 3.0f * gain, hiss);
        gain = hiss.Between(0.2f, 0.65f);
    }
    Saturate(out, 2.0f);
    FinishShot(out, 0.6f);
}

void RenderReverseWhine(Samples out) {
    AddWhine(out, LoopedPhase(1150.0f, 0.006f, Wander(out.size(), 50, 14.0f)), {1.0f, 0.4f, 0.15f});
    // Uses the same wander as the line above, so the two pitches waver together like gears on one
    // train.
    AddWhine(out, LoopedPhase(385.0f, 0.006f, Wander(out.size(), 50, 14.0f)), {0.4f, 0.2f});
    AddNoiseBed(out, 51, BandPass(900.0f, 1.0f), 0.12f, 30.0f, 0.4f);
    SetLevel(out, 0.05f);
}

void RenderTurbo(Samples out) {

    AddWhine(out, LoopedPhase(4300.0f, 0.003f, Wander(out.size(), 52, 9.0f)), {1.0f, 0.16f});
    AddNoiseBed(out, 53, BandPass(5200.0f, 1.5f), 0.25f, 12.0f, 0.2f);
    SetLevel(out, 0.1f);
}

void RenderWind(Samples out) {
    // The three bands swell at different rates and from different seeds, so the gusts do not rise
    // and fall as one.
    AddNoiseBed(out, 54, BandPass(110.0f, 0.7f), 0.8f, 9.0f, 0.5f);
    AddNoiseBed(out, 55, BandPass(520.0f, 0.6f), 0.8f, 1.5f, 0.3f);
    AddNoiseBed(out, 56, BandPass(1700.0f, 0.9f), 0.3f, 2.5f, 0.45f);
    LowPass(4500.0f).Apply(out, true);
    Saturate(out, 1.5f);
    SetLevel(out, 0.3f);
}

void RenderBrakes(Samples out) {
    AddNoiseBed(out, 57, BandPass(2400.0f, 1.3f), 1.0f, 22.0f, 0.3f);
    AddNoiseBed(out, 58, BandPass(380.0f, 1.0f), 0.7f, 22.0f, 0.4f);
    AddWhine(out, LoopedPhase(3150.0f, 0.004f, Wander(out.size(), 59, 7.0f)), {0.25f});
    SetLevel(out, 0.2f);
}

void RenderNitro(Samples out) {
    AddNoiseBed(out, 60, BandPass(95.0f, 0.9f), 1.0f, 38.0f, 0.6f);
    AddNoiseBed(out, 61, BandPass(480.0f, 0.7f), 0.8f, 55.0f, 0.5f);
    Saturate(out, 2.2f);
    // Added after the saturation, so the hiss and the narrow whistle below lie over the driven
    // roar without being distorted by it.
    AddNoiseBed(out, 62, BandPass(3400.0f, 0.9f), 0.16f, 6.0f, 0.15f);
    AddNoiseBed(out, 63, BandPass(1650.0f, 14.0f), 0.08f, 3.0f, 0.3f);
    LowPass(8000.0f).Apply(out, true);
    SetLevel(out, 0.26f);
}

void RenderSkidAsphalt(Samples out) {
    // Tread blocks stick and slip at a few neighbouring rates, each of them unsteady.
    uint32_t seed = 70;
    for (const auto& [hz, gain] : {std::pair{790.0f, 1.0f}, std::pair{925.0f, 0.6f}, std::pair{1130.0f, 0.3f}}) {
        // Three seeds go to each rate, 71 to 79 in all, just short of the 80 and 81 of the beds
        // below. A fourth rate would run into them.
        Buffer drift = Wander(out.size(), ++seed, 7.0f);
        // The slow drift moves the pitch and this fast one roughens it. With equal lengths and a
        // start of 0, the call is a plain addition.
        AddWrapped(drift, 0, Wander(out.size(), ++seed, 160.0f), 0.9f);
        Buffer squeal(out.size());
        AddWhine(squeal, LoopedPhase(hz, 0.035f, drift), {1.0f, 0.36f, 0.13f, 0.04f});
        const Buffer grip = Wander(out.size(), ++seed, 13.0f);
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] += gain * squeal[i] * (0.7f + 0.45f * grip[i]);
        }
    }
    AddNoiseBed(out, 80, BandPass(950.0f, 2.5f), 0.45f, 40.0f, 0.4f);
    AddNoiseBed(out, 81, BandPass(260.0f, 0.8f), 0.3f, 25.0f, 0.4f);
    LowPass(4200.0f).Apply(out, true);
    SetLevel(out, 0.16f);
}

void RenderSkidGrass(Samples out) {
    AddNoiseBed(out, 82, BandPass(140.0f, 0.8f), 1.0f, 18.0f, 0.6f);
    AddNoiseBed(out, 83, BandPass(1900.0f, 0.6f), 0.45f, 26.0f, 0.55f);
    AddGrains(out, 84, 120.0f, 1500.0f, 4500.0f, 6.0f);
    LowPass(6000.0f).Apply(out, true);
    SetLevel(out, 0.14f);
}

void RenderSkidDirt(Samples out) {
    AddNoiseBed(out, 85, BandPass(170.0f, 0.7f), 1.0f, 30.0f, 0.6f);
    AddNoiseBed(out, 86, BandPass(850.0f, 0.7f), 0.55f, 70.0f, 0.7f);
    // Denser than grass, at 420 grains a second against 120, and with no low-pass afterwards to
    // soften them.
    AddGrains(out, 87, 420.0f, 700.0f, 4200.0f, 15.0f);
    SetLevel(out, 0.16f);
}

void RenderFlatTyre(Samples out) {
    constexpr size_t Flaps = 8;
    Hiss hiss(88);
    for (size_t i = 0; i < Flaps; ++i) {
        Buffer flap(Frames(0.2f));
        AddThump(flap, 0.0f, 140.0f, 65.0f, 0.022f, 1.0f);
        AddBurst(flap, 0.0f, LowPass(900.0f), 0.002f, 0.018f, 2.5f, hiss);
        // Multiplying before dividing stops rounding errors from piling up: a loop of 1001 frames
        // puts flaps at 0, 125, 250 and so on to 875. Wrapping carries the last flap over the
        // seam.
        AddWrapped(out, i * out.size() / Flaps, flap, hiss.Between(0.75f, 1.0f));
    }
    AddNoiseBed(out, 89, BandPass(240.0f, 0.8f), 0.06f, 8.0f, 0.4f);
    SetLevel(out, 0.14f);
}

} // namespace tolvane::synth
