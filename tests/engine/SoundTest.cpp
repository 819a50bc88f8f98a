#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineTest.h"
#include "support/Listening.h"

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
        return {};
    }

    Recording ListenTo(const Vec3& position) {
        source.GetTransform().SetPosition(position);
        return Listen();
    }

    int rendered = 0;
    SoundSource& source = SceneObject::Create("Source").AddComponent<SoundSource>();
};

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
        if (frame == 40) {
            SoundOutput::TakeRecording();
        }
    }
    EXPECT_NEAR(Recording().Hertz(), 1500.0 * 343.0 / 313.0, 10.0);
}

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
    menu.Object().Destroy();

    SoundListener::SetPaused(false);
    EXPECT_NEAR(Listen().Hertz(), 1000.0, 10.0);
    RunFor(0.3);
    EXPECT_LT(Listen().Level(), Silence);
    EXPECT_FALSE(source.IsPlaying());
}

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
