#pragma once

#include "engine/audio/SoundClip.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvane {

enum class Sound {
    // Played once
    Click,
    Back,
    Confirm,
    Coin,
    Starter,
    Indicator,
    Bump,
    TyreBurst,
    TyreInflate,
    // Loops
    ReverseWhine,
    Turbo,
    Wind,
    Brakes,
    Nitro,
    SkidAsphalt,
    SkidGrass,
    SkidDirt,
    FlatTyre,
    GarageMusic,
    CityMusic,
    Count
};

/// Sounds that come in several takes, so that they don't repeat exactly.
enum class SoundFamily { GearShift, Crash, BlowOff, ExhaustPop, Count };

enum class EngineVoice { Four, Six, V8, V12, Count };

/// The loops of one engine. All are tuned to the same revs, so they can be mixed at one pitch.
struct EngineClips {
    /// The revs that the loops sound like at pitch 1.
    static constexpr float ReferenceRpm = 3500.0f;

    std::shared_ptr<SoundClip> idle;
    std::shared_ptr<SoundClip> low, medium, high;          // under load
    std::shared_ptr<SoundClip> lowOff, mediumOff, highOff; // on the overrun
};

/// One entry of the sound-effect library.
struct NamedEffect {
    std::string name;
    std::shared_ptr<SoundClip> clip;
    float volume = 1.0f;
};

/// Every sound of the game. All are synthesised, each when it is first heard, so asking for a clip costs nothing.
/// The same clip is answered every time.
namespace sounds {

/// The names under which buttons find their sounds in the effect library.
inline constexpr const char* ButtonClick = "ButtonClick";
inline constexpr const char* ButtonBack = "ButtonBack";
inline constexpr const char* ButtonConfirm = "ButtonConfirm";

const std::shared_ptr<SoundClip>& Clip(Sound sound);
const std::vector<std::shared_ptr<SoundClip>>& Takes(SoundFamily family);
const EngineClips& Engine(EngineVoice voice);

/// What the effect library holds: "GoldCollect", "PropKnock", "CheckpointPassed" and the button sounds.
std::vector<NamedEffect> Effects();

} // namespace sounds
} // namespace tolvane
