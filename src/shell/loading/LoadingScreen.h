#pragma once

#include "foundation/data/SerializedDictionary.h"
#include "shell/loading/RangedProgress.h"
#include "shell/scenes/SceneType.h"
#include "ui/navigation/ScreenBase.h"

#include <array>

namespace tolvane {

class CanvasImage;
class Label;
class LoadingBar;
class Texture;

/// Covers the boot and every scene switch. It is shown with LoadingArgs, or with a std::string as its description.
/// Each of its references may be empty.
class LoadingScreen final : public ScreenBase {
public:
    struct LoadingArgs {
        std::string description; // `DefaultDescription` when empty
        float initialProgress = 0.0f;
        SceneType sceneType = SceneType::MainMenu; // on the way to the city an ad shows
    };

    static constexpr std::string_view DefaultDescription = "Loading...";
    static constexpr std::array<std::string_view, 7> BootStageTexts = {
        "Warming up the engine...", "Connecting to race servers...", "Preparing the garage...",
        "Warming the tires...",     "Calibrating suspension...",     "Fueling up...",
        "Rolling onto the grid..."};

    Ref<LoadingBar> loadingBar;
    Ref<CanvasImage> loadingBackground;
    Ref<Label> descriptionText;
    /// Optional: the framed place at the screen's centre where the loading rectangle ad sits. It shows while this
    /// screen has the rectangle asked for, so that the ad has a place of its own instead of lying on the picture.
    Ref<SceneObject> adSlot;
    float filledHoldDuration = 1.0f; // s that a full bar stays
    SerializedDictionary<SceneType, std::shared_ptr<Texture>> loadingBackgrounds;

    Ref<LoadingBar> Bar() const { return loadingBar; }
    /// The bar as a sink, which may outlive it.
    ProgressSink Progress() const;

    void SetProgress(float value01, bool instant = false);
    void SetDescription(std::string_view text);
    /// Keeps the present picture when that scene has none.
    void SetBackground(SceneType sceneType);

    /// Shows the stage texts in turn while the bar climbs evenly, over that many unscaled seconds.
    Task<> PlayBootStagesAsync(float fromProgress, float toProgress, float minSeconds, CancellationToken token = {});
    Task<> WaitUntilFilledAndHoldAsync(CancellationToken token = {});

private:
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

    bool _loadingMrecShown = false;
};

} // namespace tolvane
