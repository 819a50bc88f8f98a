/*
 * Plays generated sine tones through the engine and judges them mainly by the loudness and
 * frequency of the recorded output. The fixture opens a recording, creates a listener and prepares
 * one looping 1000 Hz source; the tests then change settings and let frames run. Playback and
 * recording both advance with those frames, so the order of calls matters. Loudness is mostly
 * checked as a ratio to a level measured earlier in the same test.
 */
#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineTest.h"
#include "support/Listening.h"

#include <numeric>

namespace tolvane {
namespace {

constexpr double Silence = 1e-4;

class SoundTest : public EngineTest {
protected:
    SoundTest() {
        EXPECT_TRUE(SoundOutput::OpenRecording());
        SceneObject::Create("Ears").AddComponent<SoundListener>();
        source.clip = Tone(1000.0f);
        source.loop = true;
    }

    /// One second long.
    std::shared_ptr<SoundClip> Tone(float hertz) {
        // The function captures the fixture, so it must not run once the fixture is gone. A whole
        // number of hertz fits whole waves into the second, which lets the loop join without a
        // jump.
        return std::make_shared<SoundClip>("Tone", SoundClip::Format{44100}, [this, hertz](std::span<float> out) {
            ++rendered;
            for (size_t i = 0; i < out.size(); ++i) {
                out[i] = 0.3f * std::sin(math::TwoPi * hertz * static_cast<float>(i) / 44100.0f);
            }
        });
    }

    /// Lets changes settle first.
    Recording Listen() {
        RunFrames(3);
        SoundOutput::TakeRecording();
        RunFrames(12);
        // The recording is constructed only here, after the 12 frames, and holds what was heard
        // since the one above was discarded. At 60 frames a second a call moves playback on by 15
        // frames, or 0.25 s.
        return {};
    }

    Recording ListenTo(const Vec3& position) {
        source.GetTransform().SetPosition(position);
        return Listen();
    }

    int rendered = 0;
    // Initialised before the constructor's body runs, which is why the body can already set its
    // clip.
    SoundSource& source = SceneObject::Create("Source").AddComponent<SoundSource>();
};

// The settings build on each other: 0.5 for the source times 0.5 for the listener gives 0.25.
// Ignoring the listener brings back 0.5, and -20 dB is a factor of 0.1, hence 0.05.
TEST_F(SoundTest, EveryVolumeControlScalesWhatIsHeard) {
    EXPECT_LT(Listen().Level(), Silence);
    source.group = MixerGroup::Create("volume");
    source.Play();
    const double full = Listen().Level();
    EXPECT_GT(full, 0.1);

    source.volume = 0.5f;
    EXPECT_NEAR(Listen().Level() / full, 0.5, 0.01);
    SoundListener::SetVolume(0.5f);
    EXPECT_NEAR(Listen().Level() / full, 0.25, 0.01);
    source.ignoreListenerVolume = true;
    source.group->mixer->SetLevel("volume", -20.0f);
    EXPECT_NEAR(Listen().Level() / full, 0.05, 0.002);
    source.mute = true;
    EXPECT_LT(Listen().Level(), Silence);
}

// Distance 3 lies inside minDistance and gives the full level, 20 gives 5 / 20 = 0.25, and 200 is
// past maxDistance. The last position is about 4.1 away, again inside minDistance, so only
// direction separates the channels.
TEST_F(SoundTest, APlacedSourceComesFromItsSideAndFadesWithDistance) {
    source.spatialBlend = 1.0f;
    source.minDistance = 5.0f;
    source.maxDistance = 50.0f;
    source.Play();
    const double near = ListenTo({0, 0, 3}).Level();
    EXPECT_NEAR(ListenTo({0, 0, 20}).Level() / near, 0.25, 0.01);
    EXPECT_LT(ListenTo({0, 0, 200}).Level(), Silence);
    const Recording right = ListenTo({4, 0, 1});
    EXPECT_GT(right.Level(1), 3.0 * right.Level(0));
}

TEST_F(SoundTest, PitchAndApproachRaiseTheTone) {
    source.pitch = 1.5f;
    source.spatialBlend = 1.0f;
    source.Play();
    EXPECT_NEAR(ListenTo({0, 0, 100}).Hertz(), 1500.0, 10.0);
    for (int frame = 0; frame < 60; ++frame) {
        source.GetTransform().SetPosition({0.0f, 0.0f, 100.0f - 0.5f * static_cast<float>(frame)}); // 30 m/s
        RunFrames();
        // Drops everything up to this frame, so that only the steady approach is measured, not its
        // beginning.
        if (frame == 40) {
            SoundOutput::TakeRecording();
        }
    }
    EXPECT_NEAR(Recording().Hertz(), 1500.0 * 343.0 / 313.0, 10.0);
}

// The tone lies two octaves above the cutoff. A low-pass falling by 12 dB an octave leaves (250 /
// 1000)² = 1/16 of it, while the high-pass lets it through almost whole.
TEST_F(SoundTest, FiltersTakeOutTheirSideOfTheSpectrum) {
    source.Play();
    const double full = Listen().Level();
    source.lowPass = SoundFilter{250.0f};
    source.Play();
    EXPECT_NEAR(Listen().Level() / full, 1.0 / 16.0, 0.01);
    source.lowPass.reset();
    source.highPass = SoundFilter{250.0f};
    source.Play();
    EXPECT_NEAR(Listen().Level() / full, 1.0, 0.02);
}

TEST_F(SoundTest, ThePauseHoldsSourcesWhereTheyAreUnlessTheyIgnoreIt) {
    source.loop = false;
    source.Play();
    RunFor(0.5);
    SoundListener::SetPaused(true);
    RunFor(1.0);
    EXPECT_LT(Listen().Level(), Silence);
    EXPECT_NEAR(source.Position(), 0.5f, 0.02f);

    auto& menu = SceneObject::Create("Menu").AddComponent<SoundSource>();
    menu.ignoreListenerPause = true;
    menu.PlayOnce(Tone(400.0f));
    EXPECT_NEAR(Listen().Hertz(), 400.0, 10.0);
    // Must go before the pause ends, or its 400 Hz would mix with the tone measured next.
    menu.Object().Destroy();

    SoundListener::SetPaused(false);
    EXPECT_NEAR(Listen().Hertz(), 1000.0, 10.0);
    // The source resumed at about 0.5 s and the listening above took 0.25 s, so another 0.3 s
    // carries it past the end of its one-second clip.
    RunFor(0.3);
    EXPECT_LT(Listen().Level(), Silence);
    EXPECT_FALSE(source.IsPlaying());
}

/// A sound that is cut off or let in mid-swing clicks: its level must move no faster than a short fade allows.
TEST_F(SoundTest, SoundsFadeWhenTheyStopArePausedOrStartPartWay) {
    const auto steepestChange = [&](const std::function<void()>& change) {
        SoundOutput::TakeRecording();
        change();
        RunFrames(6);
        const Recording heard;
        constexpr size_t Block = 2 * 88; // 2 ms of stereo: two waves of the tone
        std::vector<double> levels;
        for (size_t at = 0; at + Block <= heard.samples.size(); at += Block) {
            const auto block = std::span(heard.samples).subspan(at, Block);
            // The root mean square over whole waves stays level for a steady tone, so differences
            // between blocks show the fade and not the wave itself.
            levels.push_back(std::sqrt(std::inner_product(block.begin(), block.end(), block.begin(), 0.0) / Block));
        }
        double steepest = 0.0;
        for (size_t i = 1; i < levels.size(); ++i) {
            steepest = std::max(steepest, std::abs(levels[i] - levels[i - 1]));
        }
        return steepest;
    };
    source.Play();
    const double full = Listen().Level();
    source.Stop();
    RunFor(0.3);
    // At this limit a full fade needs at least seven blocks, about 14 ms. A hard cut would move
    // some block by roughly half the full level or more, even if it fell inside one.
    constexpr double Fade = 0.15; // of the full level, in 2 ms

    EXPECT_LT(steepestChange([&] { source.Play(); }), Fade * full) << "a loop starts";
    RunFor(0.3);
    EXPECT_LT(steepestChange([] { SoundListener::SetPaused(true); }), Fade * full) << "paused";
    EXPECT_LT(steepestChange([] { SoundListener::SetPaused(false); }), Fade * full) << "let go";
    RunFor(0.3);
    EXPECT_LT(steepestChange([&] { source.Stop(); }), Fade * full) << "stopped";

    auto& other = SceneObject::Create("Other").AddComponent<SoundSource>();
    other.clip = source.clip;
    other.loop = true;
    other.Play();
    RunFor(0.3);
    EXPECT_LT(steepestChange([&] { other.Object().Destroy(); }), Fade * full) << "its object destroyed";
}

// At double pitch the one-second clip lasts 0.5 s, so it is still playing at 0.45 s and over at
// 0.55 s. The time scale of zero shows that playback does not follow scaled time.
TEST_F(SoundTest, WithoutADeviceSourcesKeepTimeAndNothingIsSynthesised) {
    SoundOutput::Close();
    Time::SetScale(0.0f);
    source.loop = false;
    source.pitch = 2.0f;
    source.Play();
    RunFor(0.45);
    EXPECT_TRUE(source.IsPlaying());
    RunFor(0.1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(rendered, 0);
}

} // namespace
} // namespace tolvane
