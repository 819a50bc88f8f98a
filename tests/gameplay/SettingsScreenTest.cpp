/*
 * Drives the settings screen through real clicks and drags, and compares three places where a
 * setting shows: the running engine, SaveManager and the preference file on disk. The first test
 * follows a change from the finger to the engine, then to the disk on leaving the screen, and
 * finally through a second start. The second shows that opening the screen applies nothing. Both
 * rely on the same route in, by way of the city and its pause menu.
 */
#include "gameplay/screens/SettingsScreen.h"
#include "engine/audio/SoundListener.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Provider.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Screen.h"
#include "engine/storage/PreferenceStore.h"
#include "gameplay/screens/PauseScreen.h"
#include "gameplay/screens/SettingsOptionButton.h"
#include "services/device/Device.h"
#include "shell/save/SaveKeys.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/CustomSceneManager.h"
#include "shell/settings/AdaptiveResolutionController.h"
#include "shell/settings/RenderPipelineSettingsHolder.h"
#include "support/JourneyTest.h"
#include "ui/navigation/GameUIManager.h"

namespace tolvane {
namespace {

/// The settings screen as the pause menu of the city opens it.
class SettingsScreenTest : public JourneyTest {
protected:
    void SetUp() override { StartInGarage(); }
    // The log is examined before the base class tears the game down, so any test here fails if a
    // screen animation timed out along the way.
    void TearDown() override {
        EXPECT_FALSE(log.Contains("animation timed out"));
        JourneyTest::TearDown();
    }

    // The rating popup comes up in the city and has to be gone before the switch to the pause
    // screen. Each step waits for its view, because a click needs its button to be showing.
    void OpenFromPause() {
        CustomSceneManager::Instance()->LoadGameScene();
        game->UntilView("RateUsPopup");
        game->Click("closeButton");
        ASSERT_TRUE(game->RunUntil([this] { return !game->ShowsView("RateUsPopup"); }));
        GameUIManager::Instance()->SwitchScreen<PauseScreen>();
        game->UntilView("PauseScreen");
        game->Click("settingsButton");
        game->UntilView("SettingsScreen");
    }

    static Ref<SettingsScreen> Settings() { return GameUIManager::Instance()->GetScreen<SettingsScreen>(); }

    /// The finger from the top left, as the player sees the screen.
    void Finger(PointerPhase phase, Vec2 canvasPoint) {
        // Canvas points count upwards from the bottom, so y is flipped: on a screen 1080 high,
        // canvas y 100 is sent as 980. The short run afterwards lets the game handle the event
        // before the caller looks at the result.
        game->Finger(1, phase, {canvasPoint.x, static_cast<float>(Screen::Height()) - canvasPoint.y});
        game->Run(0.1);
    }

    // A separate store opened on the file, so it tells what has been written and not what the
    // running game holds in memory.
    PreferenceStore OnDisk() const { return PreferenceStore(dataFolder.Path() / "preferences.db"); }

    // The indexes of the lit options in row order; empty when none is lit, and more than one if
    // the row fails to clear the old choice.
    static std::vector<int> Highlighted(const std::vector<Ref<SettingsOptionButton>>& row) {
        std::vector<int> selected;
        for (const Ref<SettingsOptionButton>& option : row) {
            if (option->selectedFrame->IsActive()) {
                selected.push_back(option->Index());
            }
        }
        return selected;
    }
};

TEST_F(SettingsScreenTest, ChangesApplyAtOnceReachTheDiskOnBackAndSurviveARestart) {
    OpenFromPause();
    const Rect track = Settings()->masterVolumeSlider->Object().GetComponent<CanvasRect>()->ScreenRect();
    const float y = track.Center().y;
    // Pressed just inside the right end, then dragged to the middle and on to 30 % of the track.
    // The volume is read between moves, which shows that it follows the finger before the release.
    Finger(PointerPhase::Down, {track.Max().x - 2.0f, y});
    Finger(PointerPhase::Move, {track.Center().x, y});
    const float midDrag = SoundListener::Volume();
    EXPECT_LT(midDrag, 0.8f);
    Finger(PointerPhase::Move, {track.x + track.width * 0.3f, y});
    EXPECT_LT(SoundListener::Volume(), midDrag);
    Finger(PointerPhase::Up, {track.x + track.width * 0.3f, y});
    const float chosen = SaveManager::MasterVolume();
    EXPECT_FLOAT_EQ(SoundListener::Volume(), chosen);

    game->Click("shadowOptionsLow");
    EXPECT_EQ(RenderPipelineSettingsHolder::GetSettingsAsset()->shadowResolution, 256);
    EXPECT_EQ(Highlighted(Settings()->shadowOptions), std::vector{0});
    game->Click("vibrationToggle");
    EXPECT_FALSE(Provider<Device>::Get().HapticsEnabled());
    // The fallback of 1 comes back when the key is absent, so this holds only while the dragged
    // volume is missing from the file.
    EXPECT_FLOAT_EQ(OnDisk().GetFloat(SaveKeys::MasterVolume, 1.0f), 1.0f); // not flushed yet

    game->PressKey("Escape");
    game->UntilView("PauseScreen");
    // The write happens on another thread, so the file may be read only after this wait.
    ASSERT_TRUE(PreferenceStore::Current().WaitForWrites()); // handed to the disk writer on the way out
    EXPECT_FLOAT_EQ(OnDisk().GetFloat(SaveKeys::MasterVolume, 1.0f), chosen);
    // The fallback 2 differs from the expected 0, so a key that was never written would fail here.
    EXPECT_EQ(OnDisk().GetInt(SaveKeys::ShadowQuality, 2), 0);

    // Starting again stands for the restart: what follows must come from the saved preferences.
    StartInGarage();
    EXPECT_FLOAT_EQ(SaveManager::MasterVolume(), chosen);
    EXPECT_FLOAT_EQ(SoundListener::Volume(), chosen);
    EXPECT_FALSE(SaveManager::Vibration());
    EXPECT_FALSE(Provider<Device>::Get().HapticsEnabled());
    EXPECT_EQ(RenderPipelineSettingsHolder::GetSettingsAsset()->shadowResolution, 256);
}

TEST_F(SettingsScreenTest, ShowingOnlyReadsAndAutomaticResolutionHighlightsNothingUntilAPick) {
    // -1 stands for automatic resolution, which has no button of its own in the row.
    SaveManager::SetResolutionQuality(-1);
    SaveManager::SetMusicVolume(0.25f);
    SoundListener::SetVolume(0.5f); // not what is saved, so that applying would show
    OpenFromPause();
    EXPECT_FLOAT_EQ(SoundListener::Volume(), 0.5f);
    EXPECT_FLOAT_EQ(Settings()->masterVolumeSlider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(Settings()->musicSlider->Value(), 0.25f);
    EXPECT_TRUE(Settings()->vibrationToggle->IsOn());
    EXPECT_TRUE(Highlighted(Settings()->resolutionOptions).empty());
    // With no shadow quality chosen by this test, the third option is lit.
    EXPECT_EQ(Highlighted(Settings()->shadowOptions), std::vector{2});

    // A pick by hand ends automatic resolution: the choice is saved as 2, the render scale becomes
    // fixed at 0.85 and the controller stops.
    game->Click("resolutionOptionsHigh");
    EXPECT_EQ(SaveManager::ResolutionQuality(), 2);
    EXPECT_EQ(Highlighted(Settings()->resolutionOptions), std::vector{2});
    EXPECT_FLOAT_EQ(RenderPipelineSettingsHolder::GetSettingsAsset()->renderScale, 0.85f);
    EXPECT_FALSE(AdaptiveResolutionController::IsRunning());
}

} // namespace
} // namespace tolvane
