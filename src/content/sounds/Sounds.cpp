/*
 * Builds the catalogue of the game's sounds and hands out shared clips from it. Each clip pairs a
 * format with a renderer, a function that can fill the samples later, so building the catalogue
 * only stores recipes. Clip, Takes and Engine each keep a static map that is filled on the first
 * call and not changed afterwards, which is why they can return references that stay valid until
 * the program shuts down. Effects draws on the first two to give some of the same clips names and
 * volumes.
 */
#include "content/sounds/Sounds.h"

#include "content/sounds/EffectSynth.h"
#include "content/sounds/EngineSynth.h"
#include "content/sounds/Music.h"

#include <map>

namespace tolvane::sounds {
namespace {

using namespace synth;
using ClipPointer = std::shared_ptr<SoundClip>;

ClipPointer MakeClip(std::string name, size_t frames, int channels, SoundClip::Renderer renderer) {
    const SoundClip::Format format{static_cast<int>(frames), channels, SampleRate};
    return std::make_shared<SoundClip>(std::move(name), format, std::move(renderer));
}

ClipPointer Mono(std::string name, float seconds, SoundClip::Renderer renderer) {
    return MakeClip(std::move(name), Frames(seconds), 1, std::move(renderer));
}

// The renderer receives the take's index from 0, while the clip's name counts from 1: "Crash1" is
// rendered with take 0. The lambda copies the function pointer and the index, because it is kept
// after this call has returned.
std::vector<ClipPointer> MakeTakes(const std::string& name, uint32_t count, float seconds,
                                   void (*render)(Samples, uint32_t)) {
    std::vector<ClipPointer> takes;
    takes.reserve(count);
    for (uint32_t take = 0; take < count; ++take) {
        takes.push_back(Mono(name + std::to_string(take + 1), seconds, [=](Samples out) { render(out, take); }));
    }
    return takes;
}

// The loops share one length. Low, medium and high each come as a pair with equal revs, such as
// 0.25 for low and lowOff, so the two differ in load and level but not in revs. The overrun loops
// are the quieter of each pair.
EngineClips MakeEngine(const std::string& name, EngineVoice voice) {
    const auto loop = [&](const char* part, EngineState state) {
        // The outer lambda may capture by reference, since it is used only within this call. The
        // renderer outlives the call, so it has to hold its own copies of the voice and the state.
        return MakeClip(name + part, EngineLoopFrames(), 1, [=](Samples out) { RenderEngine(out, voice, state); });
    };
    return {
        .idle = loop("Idle", {.revs = 0.0f, .load = 0.55f, .level = 0.14f}),
        .low = loop("Low", {.revs = 0.25f, .load = 0.8f, .level = 0.17f}),
        .medium = loop("Medium", {.revs = 0.6f, .load = 0.9f, .level = 0.17f}),
        .high = loop("High", {.revs = 1.0f, .load = 1.0f, .level = 0.24f}),
        .lowOff = loop("LowOff", {.revs = 0.25f, .load = 0.0f, .level = 0.09f}),
        .mediumOff = loop("MediumOff", {.revs = 0.6f, .load = 0.1f, .level = 0.1f}),
        .highOff = loop("HighOff", {.revs = 1.0f, .load = 0.25f, .level = 0.14f}),
    };
}

} // namespace

// A sound without an entry, such as Sound::Count, makes at() throw std::out_of_range, so a new
// enumerator needs a line in this map. The music takes its length from the same metre that its
// renderer arranges by; the two have to agree.
const ClipPointer& Clip(Sound sound) {
    static const std::map<Sound, ClipPointer> clips{
        {Sound::Click, Mono("Click", 0.09f, RenderClick)},
        {Sound::Back, Mono("Back", 0.28f, RenderBack)},
        {Sound::Confirm, Mono("Confirm", 0.7f, RenderConfirm)},
        {Sound::Coin, Mono("Coin", 1.0f, RenderCoin)},
        {Sound::Starter, Mono("Starter", 1.6f, RenderStarter)},
        {Sound::Indicator, Mono("Indicator", 0.48f, RenderIndicator)},
        {Sound::Bump, Mono("Bump", 0.35f, RenderBump)},
        {Sound::TyreBurst, Mono("TyreBurst", 1.0f, RenderTyreBurst)},
        {Sound::TyreInflate, Mono("TyreInflate", 0.7f, RenderTyreInflate)},
        {Sound::ReverseWhine, Mono("ReverseWhine", 1.0f, RenderReverseWhine)},
        {Sound::Turbo, Mono("Turbo", 1.0f, RenderTurbo)},
        {Sound::Wind, Mono("Wind", 4.0f, RenderWind)},
        {Sound::Brakes, Mono("Brakes", 1.5f, RenderBrakes)},
        {Sound::Nitro, Mono("Nitro", 2.5f, RenderNitro)},
        {Sound::SkidAsphalt, Mono("SkidAsphalt", 3.0f, RenderSkidAsphalt)},
        {Sound::SkidGrass, Mono("SkidGrass", 2.0f, RenderSkidGrass)},
        {Sound::SkidDirt, Mono("SkidDirt", 2.0f, RenderSkidDirt)},
        {Sound::FlatTyre, Mono("FlatTyre", 1.0f, RenderFlatTyre)},
        {Sound::GarageMusic, MakeClip("GarageMusic", GarageMetre.LoopFrames(), 2, RenderGarageMusic)},
        {Sound::CityMusic, MakeClip("CityMusic", CityMetre.LoopFrames(), 2, RenderCityMusic)},
    };
    return clips.at(sound);
}

// The count given here limits what callers may index: Effects uses Crash take 1, so that family
// needs at least two.
const std::vector<ClipPointer>& Takes(SoundFamily family) {
    static const std::map<SoundFamily, std::vector<ClipPointer>> takes{
        {SoundFamily::GearShift, MakeTakes("GearShift", 3, 0.25f, RenderGearShift)},
        {SoundFamily::Crash, MakeTakes("Crash", 4, 0.95f, RenderCrash)},
        {SoundFamily::BlowOff, MakeTakes("BlowOff", 3, 0.6f, RenderBlowOff)},
        {SoundFamily::ExhaustPop, MakeTakes("ExhaustPop", 4, 0.36f, RenderExhaustPop)},
    };
    return takes.at(family);
}

const EngineClips& Engine(EngineVoice voice) {
    static const std::map<EngineVoice, EngineClips> engines{
        {EngineVoice::Four, MakeEngine("Four", EngineVoice::Four)},
        {EngineVoice::Six, MakeEngine("Six", EngineVoice::Six)},
        {EngineVoice::V8, MakeEngine("V8", EngineVoice::V8)},
        {EngineVoice::V12, MakeEngine("V12", EngineVoice::V12)},
    };
    return engines.at(voice);
}

// Builds a new list on each call, but the clips in it are the shared ones. Confirm appears under
// two names, at volumes 0.7 and 0.6.
std::vector<NamedEffect> Effects() {
    return {
        {"GoldCollect", Clip(Sound::Coin), 0.8f},    {"PropKnock", Takes(SoundFamily::Crash)[1], 0.45f},
        {ButtonClick, Clip(Sound::Click), 0.7f},     {ButtonBack, Clip(Sound::Back), 0.7f},
        {ButtonConfirm, Clip(Sound::Confirm), 0.7f}, {"CheckpointPassed", Clip(Sound::Confirm), 0.6f},
    };
}

} // namespace tolvane::sounds
