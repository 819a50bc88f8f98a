#include "content/sounds/EngineSynth.h"

#include <array>
#include <string_view>

namespace tolvane::synth {
namespace {

constexpr size_t Cycles = 56;
/// A four-stroke cycle is two turns of the crankshaft.
constexpr size_t CycleFrames = static_cast<size_t>(Rate * 120.0f / EngineClips::ReferenceRpm + 0.5f);

struct Character {
    std::string_view banks; // the exhaust bank of each firing; an uneven pattern is what burbles
    float imbalance;        // how much softer the right bank is
    float bankLag;          // its longer way to the tailpipe, as a share of the gap between firings
    float spread;           // between cylinders; fills the spectrum between the firing harmonics
    float pipeHz;           // the exhaust's lowest resonance
    float throatHz;         // the formant that gives the engine its vowel
    float brightHz;         // where the silencer closes, at full load
    float rasp;             // gas noise
};

constexpr std::array<Character, static_cast<size_t>(EngineVoice::Count)> Characters{{
    {"LRLR", 0.14f, 0.05f, 0.20f, 118.0f, 520.0f, 2100.0f, 0.42f},
    {"LRLRLR", 0.26f, 0.07f, 0.15f, 98.0f, 610.0f, 2300.0f, 0.30f},
    {"LRRLRLLR", 0.48f, 0.24f, 0.16f, 74.0f, 330.0f, 1500.0f, 0.34f},
    {"LRLRLRLRLRLR", 0.40f, 0.13f, 0.13f, 172.0f, 880.0f, 3000.0f, 0.24f},
}};

/// The pressure in the exhaust manifold: a steep pulse for each opening valve.
Buffer Firings(size_t frames, const Character& engine, EngineState state, float shift, uint32_t seed) {
    const size_t cylinders = engine.banks.size();
    const float gap = static_cast<float>(CycleFrames) / static_cast<float>(cylinders);

    // The cylinders differ in the same way in every loop of an engine, so that the loops blend.
    Hiss build(static_cast<uint32_t>(cylinders));
    Buffer strengths(cylinders);
    Buffer lags(cylinders);
    for (size_t i = 0; i < cylinders; ++i) {
        const bool right = engine.banks[i] == 'R';
        strengths[i] = (1.0f + engine.spread * build.Next()) * (right ? 1.0f - engine.imbalance : 1.0f);
        lags[i] = 0.25f + 0.12f * engine.spread * build.Next() + (right ? engine.bankLag : 0.0f);
    }

    // A valve opens in about the same time at any revs, so a loop that is played slowed down, as the idle is, fires
    // sharper pulses: a pulse as long as its share of the gap would be heard as a hum.
    const float rise = gap * std::lerp(0.11f, 0.045f, state.load) / std::max(shift, 1.0f);
    const float roughness = std::lerp(0.24f, 0.11f, state.load);
    Hiss combustion(seed);
    Buffer pressure(frames);
    Buffer pulse(static_cast<size_t>(rise * 12.0f));
    for (size_t firing = 0; firing < Cycles * cylinders; ++firing) {
        const size_t cylinder = firing % cylinders;
        const float start = gap * (static_cast<float>(firing) + lags[cylinder] + 0.1f * roughness * combustion.Next());
        for (size_t i = 0; i < pulse.size(); ++i) {
            const float t = std::max(0.0f, static_cast<float>(i) - (start - std::floor(start))) / rise;
            pulse[i] = t * std::exp(1.0f - t);
        }
        AddWrapped(pressure, static_cast<size_t>(start), pulse,
                   strengths[cylinder] * (1.0f + roughness * combustion.Next()));
    }
    return pressure;
}

/// A pipe that is open at one end: each wave comes back inverted and duller.
void Resonate(Samples loop, float hz, float reflection) {
    Buffer pipe(static_cast<size_t>(Rate / (2.0f * hz)));
    size_t at = 0;
    float damped = 0.0f;
    const auto pass = [&](float input) {
        damped += 0.3f * (pipe[at] - damped);
        const float output = pipe[at] = input - reflection * damped;
        at = (at + 1) % pipe.size();
        return output;
    };
    for (const float sample : loop.last(loop.size() / 4)) {
        pass(sample);
    }
    for (float& sample : loop) {
        sample = pass(sample);
    }
}

} // namespace

size_t EngineLoopFrames() {
    return Cycles * CycleFrames;
}

void RenderEngine(Samples out, EngineVoice voice, EngineState state) {
    const Character& engine = Characters[static_cast<size_t>(voice)];
    const auto seed = static_cast<uint32_t>(1.0f + state.revs * 100.0f + state.load * 1000.0f);

    // Playback shifts resonances along with the revs, while a real pipe's stay put. Each loop leans the other way
    // for the part of the range in which it is heard.
    const float shift = std::lerp(2.1f, 0.72f, std::sqrt(state.revs));

    const Buffer pressure = Firings(out.size(), engine, state, shift, seed);
    const Buffer gas = NoiseLoop(out.size(), seed + 1, BandPass(1100.0f * shift, 0.5f));
    const float rasp = engine.rasp * std::lerp(0.22f, 0.5f, state.load);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = pressure[i] * (1.0f + rasp * gas[i]);
    }

    HighPass(45.0f).Apply(out, true);
    Resonate(out, engine.pipeHz * shift, 0.42f);
    Peak(engine.pipeHz * shift, 0.9f, 5.0f).Apply(out, true);
    Peak(engine.throatHz * shift, 1.6f, 1.0f + 5.0f * state.load).Apply(out, true);
    Peak(engine.throatHz * shift * 2.6f, 2.2f, 5.0f * state.load * state.revs).Apply(out, true);
    Saturate(out, std::lerp(1.0f, 2.3f, state.load));
    const float openness = std::lerp(0.3f, 1.0f, state.load) * std::lerp(1.1f, 1.45f, state.revs);
    LowPass(engine.brightHz * shift * openness, 0.6f).Apply(out, true);
    HighPass(35.0f).Apply(out, true);

    const Buffer valves = NoiseLoop(out.size(), seed + 2, BandPass(2600.0f * shift, 1.4f));
    const Buffer intake = NoiseLoop(out.size(), seed + 3, BandPass(420.0f * shift, 0.9f));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] += 0.018f * pressure[i] * valves[i] + (0.012f + 0.03f * state.load * state.revs) * intake[i];
    }
    SetLevel(out, state.level);
}

} // namespace tolvane::synth
