/*
 * Checks the settings, sound and loading parts one at a time in a small engine, without booting
 * the game. A test adds the components it needs, steps the frames by a chosen time and reads the
 * effect on the shared render quality, the sound volumes or the reported progress. Saved values go
 * in through SaveManager, mostly before the component that applies them is added.
 */
#include "ShellTest.h"
#include "content/sounds/Sounds.h"
#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQuality.h"
#include "shell/audio/MusicManager.h"
#include "shell/audio/SFXManager.h"
#include "shell/loading/LoadingBar.h"
#include "shell/loading/ShaderWarmup.h"
#include "shell/save/SaveManager.h"
#include "shell/settings/AdaptiveResolutionController.h"
#include "shell/settings/GameHaptics.h"
#include "shell/settings/SettingsApplier.h"
#include "vehicles/physics/Vexo_Settings.h"

namespace tolvane {
namespace {

using namespace testing;
using SettingsTest = ShellTest;
using AudioTest = ShellTest;
using LoadingTest = ShellTest;

TEST_F(SettingsTest, SavedSettingsReachEverySystemAndAResetTakesThemBack) {
    const auto cars = MixerGroup::Create("volume");
    Resources::Register<Vexo_Settings>(Vexo_Settings::ResourcePath, [cars] {
        auto settings = std::make_shared<Vexo_Settings>();
        settings->audioMixer = cars;
        return settings;
    });
    SaveManager::SetMasterVolume(0.25f);
    SaveManager::SetSfxVolume(0.5f);
    SaveManager::SetVibration(false);
    // Both presets lie outside their range and must be brought to the nearest end instead of being
    // dropped.
    SaveManager::SetResolutionQuality(7);
    SaveManager::SetShadowQuality(-2);
    // Kept as a reference for the whole test, so changes must be made in this object and not in a
    // new one.
    const RenderQuality& quality = *RenderQuality::Current();

    Add<SettingsApplier>();
    RunFrames();
    GameHaptics::PlayCrash();
    EXPECT_EQ(SoundListener::Volume(), 0.25f);
    EXPECT_NEAR(cars->Gain(), 0.5f, 1e-4f);
    EXPECT_EQ(device->HapticsPlayed(), 0);
    EXPECT_THAT(quality, FieldsAre(1.0f, 256, 8.0f, 1));

    SettingsApplier::ApplySfxVolume(0.0f);
    EXPECT_EQ(cars->Gain(), 0.0f);

    // No frame runs after the reset, so the defaults have to reach the systems within the call.
    SaveManager::ResetAll();
    GameHaptics::PlayCrash();
    EXPECT_EQ(SoundListener::Volume(), 1.0f);
    EXPECT_EQ(cars->Gain(), 1.0f);
    // Exactly one: the crash played while vibration was off wasn't saved up for later.
    EXPECT_EQ(device->HapticsPlayed(), 1);
    EXPECT_THAT(quality, FieldsAre(0.7f, 1024, 11.0f, 2));
}

TEST_F(SettingsTest, AutomaticResolutionFollowsTheFrameRateForFiveWindows) {
    struct Case {
        const char* name;
        int preset;
        double fps;
        float scale, farClip;
    };
    // The fast row gains 0.25 in scale and 2000 in far clip, an average of 0.05 and 400 for each
    // of the five windows. At 3 frames a second each frame is a hitch, which says nothing about
    // the steady rate, so nothing changes. With a fixed preset no pass runs, however slow the
    // frames are.
    for (const Case row : {Case{"slow", -1, 40.0, 0.5f, 1000.0f}, Case{"just holding", -1, 55.0, 0.7f, 2600.0f},
                           Case{"fast", -1, 59.0, 0.95f, 4600.0f}, Case{"only hitches", -1, 3.0, 0.7f, 2600.0f},
                           Case{"fixed preset", 1, 40.0, 0.7f, 2600.0f}}) {
        SCOPED_TRACE(row.name);
        // Each row needs a fresh engine, or it would start from the scale and camera of the row
        // before.
        Restart();
        SaveManager::SetResolutionQuality(row.preset);
        RenderQuality::Current()->renderScale = 0.7f;
        auto& camera = Add<Camera>();
        camera.farClip = 2600.0f;
        Add<AdaptiveResolutionController>();

        frameSeconds = 1.0 / row.fps;
        RunFor(17.0);
        EXPECT_FALSE(AdaptiveResolutionController::IsRunning());
        EXPECT_NEAR(RenderQuality::Current()->renderScale, row.scale, 1e-4f);
        EXPECT_NEAR(camera.farClip, row.farClip, 0.1f);
    }
}

TEST_F(SettingsTest, AFixedPresetStopsARunningPass) {
    SaveManager::SetResolutionQuality(SaveManager::ResolutionAuto);
    Add<AdaptiveResolutionController>();
    RunFor(2.5);
    // Applying the settings again while they still say automatic must not end the pass.
    SettingsApplier::ApplyGraphicsSettings();
    EXPECT_TRUE(AdaptiveResolutionController::IsRunning());

    SettingsApplier::ApplyResolution(0);
    RunFor(3.0);
    // Three seconds later the scale is still exactly that of preset 0, so the pass no longer
    // touches it.
    EXPECT_EQ(RenderQuality::Current()->renderScale, 0.5f);
}

TEST_F(AudioTest, MusicFadesFromWhereverTheLastRequestLeftIt) {
    const auto withClip = [](SoundSource& source) { source.clip = sounds::Clip(Sound::Wind); };
    SoundSource& garage = Add<SoundSource>(withClip);
    SoundSource& city = Add<SoundSource>(withClip);
    SaveManager::SetMusicVolume(0.5f);
    Add<MusicManager>(
        [&](MusicManager& music) { music.musics = {{SceneType::MainMenu, garage, 0.8f}, {SceneType::Game, city}}; });
    // With the game's time stopped, the fades have to run on unscaled time.
    Time::SetScale(0.0f);

    MusicManager::PlayMusicForScene(SceneType::MainMenu);
    RunFor(1.25);
    // The music volume times the track's own: 0.5 × 0.8 = 0.4.
    EXPECT_FLOAT_EQ(garage.volume, 0.4f);

    const Task<> overtaken = MusicManager::StopWithFadeAsync();
    RunFor(0.3);
    MusicManager::PlayMusicForScene(SceneType::MainMenu);
    RunFor(0.3);
    // A fade that a later request overtakes ends as a success, so whoever awaits it gets no
    // exception.
    EXPECT_TRUE(overtaken.Succeeded());
    // Between silence and the full 0.4, since the new fade picks up the level at which the stop
    // was interrupted.
    EXPECT_NEAR(garage.volume, 0.3f, 0.01f);

    MusicManager::PlayMusicForScene(SceneType::Game);
    RunFor(0.4);
    // The tracks don't overlap: the city waits until the garage has faded out.
    EXPECT_FALSE(city.IsPlaying());
    RunFor(0.65);
    EXPECT_FALSE(garage.IsPlaying());
    EXPECT_NEAR(city.volume, 0.25f, 0.02f);

    // This scene has no track in the list, so the current one fades out and nothing follows.
    MusicManager::PlayMusicForScene(SceneType::Starter);
    RunFor(0.35);
    EXPECT_FALSE(city.IsPlaying());
}

TEST_F(AudioTest, EffectsPlayByNameEvenWhileTheGameIsPaused) {
    const SoundSource& source = *Add<SFXManager>().Object().GetComponent<SoundSource>();
    SoundListener::SetPaused(true);

    // An empty name is passed over silently, while a name in the wrong case is logged as unknown.
    // That leaves one error for the two calls.
    SFXManager::Play("");
    SFXManager::Play("goldcollect");
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("Unknown sfx 'goldcollect'")));

    SFXManager::Play("GoldCollect");
    EXPECT_TRUE(source.IsPlaying());
    // Coming to an end shows that the sound really advances while the listener is paused.
    EXPECT_TRUE(RunUntil([&] { return !source.IsPlaying(); }, 5.0));
}

TEST_F(LoadingTest, TheBarEasesToItsTargetAndCompletesOncePerFill) {
    CanvasRect& track = Add<CanvasRect>();
    CanvasRect& fill = track.Object().AddChild("fill").AddComponent<CanvasRect>();
    track.SetSizeDelta({400.0f, 10.0f});
    auto& bar = Add<LoadingBar>([&](LoadingBar& authored) {
        authored.fillParentRectTransform = track;
        authored.fillRectTransform = fill;
    });
    int completions = 0;
    int redraws = 0;
    bar.Completed.Add([&] { ++completions; });
    bar.ProgressChanged.Add([&](float) { ++redraws; });

    // The inner range takes 0.5 to 1 and the outer one the first half of that. Reporting 2 is cut
    // to 1 and becomes 0.5, then 0.5 + 0.5 × 0.5 = 0.75, which is 300 of the track's 400 units.
    RangedProgress(RangedProgress([&](float value) { bar.Report(value); }, 0.5f, 1.0f), 0.0f, 0.5f).Report(2.0f);
    // Report moves just the target; the bar itself follows over the next frames.
    EXPECT_EQ(bar.Value(), 0.0f);
    RunFor(1.0);
    EXPECT_EQ(fill.Size().x, 300.0f);
    redraws = 0;
    RunFor(1.0);
    // A bar that has reached its target stops redrawing.
    EXPECT_EQ(redraws, 0);

    bar.SetReverse(true);
    EXPECT_EQ(fill.WorldCorners()[2].x, track.WorldCorners()[2].x);

    Await(bar.WaitUntilFilledAsync(), 1.0);
    // Cut to 1 on a bar that is already full, so it doesn't count as another completion. ResetBar
    // is what allows the next one.
    bar.SetProgress(1.7f, true);
    EXPECT_EQ(completions, 1);
    bar.ResetBar();
    bar.SetProgress(1.0f, true);
    EXPECT_EQ(completions, 2);
}

struct FortyFiveStates final : GraphicsStateCollection {
    int StateCount() const override { return 45; }
    int BuiltCount() const override { return built; }
    Task<> BuildAsync(int count) override {
        // Gives up a frame first, so the failure too comes from a task in progress and not from
        // the call itself.
        co_await NextFrame();
        if (buildable < 0) {
            throw std::runtime_error("lost context");
        }
        built = std::min(built + count, buildable);
    }

    int built = 0;
    int buildable = 45;
};

TEST_F(LoadingTest, TheWarmUpAlwaysEndsWithAFullReport) {
    struct Case {
        int buildable;
        std::vector<int> counts;
        const char* logged;
    };
    // States are built 20 at a time and the last count is reported twice: 0, 20, 40, 45, 45. When
    // a batch adds nothing, the pass gives up instead of trying for ever.
    for (const Case& row :
         {Case{45, {0, 20, 40, 45, 45}, "Warmed 45/45"}, Case{20, {0, 20, 20, 20}, "stalled at 20/45"},
          Case{-1, {0}, "Warmup failed: lost context"}}) {
        const auto states = std::make_shared<FortyFiveStates>();
        states->buildable = row.buildable;
        // Drops the collection of the row before, so that the new factory is asked.
        Resources::Unload(ShaderWarmup::ResourcePath);
        Resources::Register<GraphicsStateCollection>(ShaderWarmup::ResourcePath, [states] { return states; });
        std::vector<int> counts;
        float progress = 0.0f;

        Await(ShaderWarmup::WarmUpAsync([&](float value) { progress = value; },
                                        [&](int done, int) { counts.push_back(done); }, {}));
        EXPECT_EQ(counts, row.counts);
        // Full progress is due after a stall or an exception too, or the loading bar would never
        // fill.
        EXPECT_EQ(progress, 1.0f);
        EXPECT_TRUE(log.Contains(row.logged)) << row.logged;
    }
}

} // namespace
} // namespace tolvane
