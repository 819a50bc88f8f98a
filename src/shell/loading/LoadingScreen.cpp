/*
 * Drives the loading view: its bar, text, picture and rectangle ad. Showing resets the bar before
 * the passed data is applied, and hiding gives back the picture uploads and the ad. In between,
 * callers either feed the bar through a sink or play the timed boot stages, then wait for it to
 * fill.
 */
#include "shell/loading/LoadingScreen.h"

#include "engine/async/Wait.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "foundation/scopes/ServiceLocator.h"
#include "monetization/ads/BannerPlacementTable.h"
#include "monetization/ads/IAdConfigProvider.h"
#include "monetization/ads/IAdService.h"
#include "shell/loading/LoadingBar.h"

namespace tolvane {
namespace {

/// Whether the ad policy lets the loading rectangle show at all: a frame with nothing in it would only hide the
/// picture.
bool LoadingRectangleIsOn() {
    const auto* provider = ServiceLocator::TryGetService<IAdConfigProvider>();
    return provider && BannerPlacementTable::Get(BannerPlacement::LoadingMrec).IsEnabled(provider->Current());
}

} // namespace

ProgressSink LoadingScreen::Progress() const {
    // Captures the bar's reference and not the screen, and tests it at each report.
    return [bar = loadingBar](float value) {
        if (bar) {
            bar->Report(value);
        }
    };
}

void LoadingScreen::SetProgress(float value01, bool instant) {
    if (loadingBar) {
        loadingBar->SetProgress(value01, instant);
    }
}

void LoadingScreen::SetDescription(std::string_view text) {
    if (descriptionText) {
        descriptionText->SetText(text);
    }
}

void LoadingScreen::SetBackground(SceneType sceneType) {
    const std::shared_ptr<Texture>* picture = loadingBackgrounds.Find(sceneType);
    if (loadingBackground && picture && *picture) {
        loadingBackground->SetTexture(*picture);
    }
}

Task<> LoadingScreen::PlayBootStagesAsync(float fromProgress, float toProgress, float minSeconds,
                                          CancellationToken token) {
    // Without a bar the stage texts and the minimum time are skipped as well.
    if (!loadingBar) {
        co_return;
    }
    constexpr auto StageCount = static_cast<float>(BootStageTexts.size());
    const float from = math::Clamp01(fromProgress);
    // Never below the start, so the bar can't run backwards.
    const float to = math::Clamp01(std::max(fromProgress, toProgress));
    // The floor of 0.01 s keeps the division by the stage length valid when no time is asked for.
    // With 8 s, each of the seven stages lasts about 1.14 s.
    const float stageSeconds = std::max(minSeconds, 0.01f) / StageCount;

    SetProgress(from, true);
    float stagesDone = 0.0f;
    for (const std::string_view text : BootStageTexts) {
        SetDescription(text);
        // From 0 to 0.7, the third stage has two done before it and runs from 0.2 to 0.3.
        const float start = math::Lerp(from, to, stagesDone / StageCount);
        const float end = math::Lerp(from, to, (stagesDone + 1.0f) / StageCount);
        for (float elapsed = 0.0f; elapsed < stageSeconds;) {
            token.ThrowIfCancelled();
            elapsed += Time::UnscaledDelta();
            // Set instantly, since this loop already spreads the movement evenly and the bar's own
            // easing would lag behind it.
            SetProgress(math::Lerp(start, end, elapsed / stageSeconds), true);
            co_await NextFrame(token);
        }
        // The last frame rarely lands exactly on the stage's length, so the end is set outright.
        SetProgress(end, true);
        stagesDone += 1.0f;
    }
}

Task<> LoadingScreen::WaitUntilFilledAndHoldAsync(CancellationToken token) {
    if (loadingBar) {
        co_await loadingBar->WaitUntilFilledAsync(token);
    }
    // The hold applies even when there is no bar to wait for.
    if (filledHoldDuration > 0.0f) {
        co_await DelayUnscaled(filledHoldDuration, token);
    }
}

void LoadingScreen::OnBeforeShowing(bool, const UIData& uiData) {
    if (loadingBar) {
        loadingBar->ResetBar();
    }
    _loadingMrecShown = false;
    // The cast matches the exact type: a plain string literal is neither a std::string nor
    // LoadingArgs, and would leave the description as it was.
    if (const auto* text = std::any_cast<std::string>(&uiData)) {
        SetDescription(*text);
    } else if (const auto* args = std::any_cast<LoadingArgs>(&uiData)) {
        SetDescription(args->description.empty() ? DefaultDescription : args->description);
        SetProgress(args->initialProgress);
        SetBackground(args->sceneType);
        _loadingMrecShown = args->sceneType == SceneType::Game;
    }
    if (_loadingMrecShown) {
        SetBannerShown(BannerPlacement::LoadingMrec, true);
    }
    if (adSlot) {
        // The banner is requested whatever the policy says, but the frame appears only when the
        // policy allows the ad.
        adSlot->SetActive(_loadingMrecShown && LoadingRectangleIsOn());
    }
}

void LoadingScreen::OnHidden(bool) {
    // Full-screen pictures are large, and none is seen again before the next load.
    for (const auto& [scene, picture] : loadingBackgrounds) {
        if (picture) {
            picture->ReleaseUpload();
        }
    }
    // Only a screen that asked for the rectangle withdraws it, and clearing the flag here keeps a
    // repeated hide from asking twice.
    if (std::exchange(_loadingMrecShown, false)) {
        SetBannerShown(BannerPlacement::LoadingMrec, false);
    }
    if (adSlot) {
        adSlot->SetActive(false);
    }
}

} // namespace tolvane
