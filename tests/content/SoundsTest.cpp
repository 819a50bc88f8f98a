/*
 * Checks the samples of every effect and engine loop for level and for clicks. One-shot sounds
 * must start and end near silence, while loops must join smoothly from their last frame to their
 * first.
 */
#include "content/sounds/Sounds.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

// A sample that is not finite counts as 2, which fails the upper limit in `ExpectSoundLevel`. A
// clip with no samples peaks at 0 and fails the lower one.
float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::isfinite(sample) ? std::max(peak, std::abs(sample)) : 2.0f;
    }
    return peak;
}

void ExpectSoundLevel(SoundClip& clip) {
    EXPECT_GT(Peak(clip.Samples()), 0.1f) << clip.Name();
    EXPECT_LT(Peak(clip.Samples()), 0.95f) << clip.Name();
}

void ExpectCleanShot(SoundClip& clip) {
    ExpectSoundLevel(clip);
    EXPECT_LT(std::abs(clip.Samples().front()), 0.01f) << clip.Name();
    EXPECT_LT(Peak(clip.Samples().last(20)), 0.005f) << clip.Name();
}

/// A click is a kink: the wave must bend no more across the seam than it does in the samples around it.
void ExpectCleanLoop(SoundClip& clip) {
    ExpectSoundLevel(clip);
    const auto samples = clip.Samples();
    const auto at = [&](int frame) {
        // Wraps around the ends, so frame -1 is the last one. Only the first channel is read.
        return samples[(frame + clip.Layout().frames) % clip.Layout().frames * clip.Layout().channels];
    };
    float seam = 0.0f;
    float around = 0.0f;
    for (int frame = -300; frame < 300; ++frame) {
        // These two frames are the ones whose neighbours lie across the seam.
        float& bend = frame == -1 || frame == 0 ? seam : around;
        // The second difference: 0.1, 0.2, 0.3 gives 0, and 0.1, 0.2, 0.1 gives 0.2.
        bend = std::max(bend, std::abs(at(frame - 1) - 2.0f * at(frame) + at(frame + 1)));
    }
    EXPECT_LE(seam, around) << clip.Name();
}

TEST(SoundsTest, EffectsNeitherClipNorClick) {
    // Sounds before `ReverseWhine` are tested as shots and the rest as loops, so the order of the
    // enum matters.
    for (int i = 0; i < static_cast<int>(Sound::Count); ++i) {
        const auto sound = static_cast<Sound>(i);
        (sound < Sound::ReverseWhine ? ExpectCleanShot : ExpectCleanLoop)(*sounds::Clip(sound));
    }
    for (int family = 0; family < static_cast<int>(SoundFamily::Count); ++family) {
        for (const auto& take : sounds::Takes(static_cast<SoundFamily>(family))) {
            ExpectCleanShot(*take);
        }
    }
}

TEST(SoundsTest, EngineLoopsNeitherClipNorClick) {
    for (int voice = 0; voice < static_cast<int>(EngineVoice::Count); ++voice) {
        const EngineClips& e = sounds::Engine(static_cast<EngineVoice>(voice));
        for (const auto& loop : {e.idle, e.low, e.medium, e.high, e.lowOff, e.mediumOff, e.highOff}) {
            ExpectCleanLoop(*loop);
        }
    }
}

} // namespace
} // namespace tolvane
