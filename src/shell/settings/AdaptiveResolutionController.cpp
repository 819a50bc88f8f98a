/*
 * Runs a short measuring pass frame by frame: after the delay, frames are gathered into windows,
 * and each full window gives a frame rate that may step the render scale and far clip. The pass
 * ends when enough window time is used up or its wall clock runs out, and ending it means
 * disabling the component. The static functions reach the registered controller through one shared
 * reference. All progress of a pass sits in one struct, so assigning a fresh one restarts
 * everything.
 */
#include "shell/settings/AdaptiveResolutionController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Screen.h"
#include "shell/save/SaveManager.h"
#include "shell/settings/RenderPipelineSettingsHolder.h"

namespace tolvane {
namespace {

using Controller = AdaptiveResolutionController;

// Summed floats can fall just short: with 5 s to measure, 4.995 s of windows ends the pass instead
// of asking for a sixth window.
constexpr float BudgetTolerance = 0.01f; // s

GameStatic<Ref<Controller>> activeInstance;

// Takes a pointer to a member, so that one null check serves all the getters.
float Read(float Controller::* field) {
    const Controller* active = activeInstance->Get();
    return active ? active->*field : 0.0f;
}

void Write(float Controller::* field, float value) {
    if (Controller* active = activeInstance->Get()) {
        active->*field = value;
    }
}

} // namespace

bool AdaptiveResolutionController::IsRunning() {
    return *activeInstance && (*activeInstance)->IsEnabled();
}

float AdaptiveResolutionController::MeasuredFps() {
    return Read(&Controller::_measuredFps);
}

float AdaptiveResolutionController::CurrentRenderScale() {
    return Read(&Controller::_currentScale);
}

float AdaptiveResolutionController::CurrentFarClip() {
    return Read(&Controller::_currentFarClip);
}

float AdaptiveResolutionController::MinRenderScale() {
    return Read(&Controller::minRenderScale);
}

float AdaptiveResolutionController::MaxRenderScale() {
    return Read(&Controller::maxRenderScale);
}

float AdaptiveResolutionController::MinFarClip() {
    return Read(&Controller::minFarClipPlane);
}

float AdaptiveResolutionController::MaxFarClip() {
    return Read(&Controller::maxFarClipPlane);
}

void AdaptiveResolutionController::SetMinRenderScale(float scale) {
    // With a maximum of 1.0, asking for 1.4 gives 1.0, so the minimum can meet the maximum but not
    // pass it.
    Write(&Controller::minRenderScale, math::Clamp(scale, 0.1f, MaxRenderScale()));
}

void AdaptiveResolutionController::SetMaxRenderScale(float scale) {
    Write(&Controller::maxRenderScale, math::Clamp(scale, MinRenderScale(), 2.0f));
}

void AdaptiveResolutionController::SetMinFarClip(float distance) {
    Write(&Controller::minFarClipPlane, math::Clamp(distance, 1.0f, MaxFarClip()));
}

void AdaptiveResolutionController::SetMaxFarClip(float distance) {
    Write(&Controller::maxFarClipPlane, std::max(distance, MinFarClip()));
}

void AdaptiveResolutionController::RestartMeasurement() {
    if (*activeInstance) {
        (*activeInstance)->Restart();
    } else {
        Log::Error("[AdaptiveResolution] No controller in the current scene; cannot restart.");
    }
}

void AdaptiveResolutionController::StopForUserOverride() {
    if (IsRunning()) {
        Log::Info("[AdaptiveResolution] Pass stopped: the player selected a fixed resolution preset.");
        (*activeInstance)->SetEnabled(false);
    }
}

void AdaptiveResolutionController::Restart() {
    // The fresh pass has no delay and has not yet looked for the camera, so the far clip is read
    // anew from it. The scale starts from the one in force.
    _pass = {};
    _currentScale = _pipelineAsset ? _pipelineAsset->renderScale : 0.0f;
    SetEnabled(_pipelineAsset != nullptr);
}

int AdaptiveResolutionController::TargetFps() {
    return Screen::TargetFrameRate() > 0 ? Screen::TargetFrameRate() : FallbackTargetFps;
}

void AdaptiveResolutionController::OnCreate() {
    // With a fixed preset the component never registers itself, so the static getters read 0.
    if (SaveManager::ResolutionQuality() != SaveManager::ResolutionAuto) {
        SetEnabled(false);
        return;
    }
    if (*activeInstance) {
        Log::Error("[AdaptiveResolution] Duplicate controller in scene; disabling this one.");
        SetEnabled(false);
        return;
    }
    activeInstance = this;
    _pipelineAsset = RenderPipelineSettingsHolder::GetSettingsAsset();
    if (!_pipelineAsset) {
        Log::Error("[AdaptiveResolution] The render pipeline asset was not found; adaptive quality is disabled.");
    }
    Restart();
    // Must follow Restart, which replaces the whole pass and would wipe the delay.
    _pass.delayRemaining = startupDelaySeconds;
}

void AdaptiveResolutionController::OnFrame() {
    const float frameSeconds = Time::UnscaledDelta();
    if (frameSeconds <= 0.0f) {
        return;
    }
    if (_pass.delayRemaining > 0.0f) {
        // The frame that uses up the delay is not measured either; measuring begins with the next
        // one.
        _pass.delayRemaining -= frameSeconds;
        return;
    }
    ResolveCameraIfNeeded();
    // Counts spoilt frames too. On a machine where every frame is too long no window would ever
    // fill; this limit, 3 x 5 = 15 s by default, still ends the pass.
    _pass.wallClock += frameSeconds;
    if (_pass.wallClock >= WallClockBudgetMultiplier * measureSeconds) {
        Finish();
    } else {
        Measure(frameSeconds);
    }
}

void AdaptiveResolutionController::ResolveCameraIfNeeded() {
    // Looks once a pass, so a missing camera is logged once and not on every frame.
    if (std::exchange(_pass.cameraResolveAttempted, true)) {
        return;
    }
    if (!targetCamera) {
        targetCamera = Camera::Main();
    }
    if (targetCamera) {
        _currentFarClip = targetCamera->farClip;
    } else {
        Log::Error("[AdaptiveResolution] No target camera; far clip adaptation is skipped, render scale still adapts.");
    }
}

void AdaptiveResolutionController::Measure(float frameSeconds) {
    Window& window = _pass.window;
    if (frameSeconds > MaxSampleDeltaTime) {
        // Drops what the window had gathered as well. That time is not charged to the budget, so a
        // hitch costs wall clock but no measuring time.
        window = {};
        return;
    }
    ++window.frames;
    window.seconds += frameSeconds;
    if (window.seconds < EvaluationWindowSeconds) {
        return;
    }
    _measuredFps = static_cast<float>(window.frames) / window.seconds;
    _pass.consumedBudget += window.seconds;
    window = {};
    Evaluate();
    if (_pass.consumedBudget >= measureSeconds - BudgetTolerance) {
        Finish();
    }
}

// With a target of 60, a window below 54 FPS steps down and one from 58.8 FPS steps up. The gap
// between them changes nothing, which keeps a settled machine from swinging back and forth.
void AdaptiveResolutionController::Evaluate() {
    const auto target = static_cast<float>(TargetFps());
    if (_measuredFps < DownscaleFpsRatio * target) {
        Step(-DownStepFraction);
    } else if (_measuredFps >= UpscaleFpsRatio * target) {
        Step(UpStepFraction);
    }
}

void AdaptiveResolutionController::Step(float rangeFraction) {
    const auto stepped = [rangeFraction](float value, float low, float high) {
        return math::Clamp(value + (high - low) * rangeFraction, low, high);
    };
    _currentScale = stepped(_currentScale, minRenderScale, maxRenderScale);
    // Needs no null check as long as the component is enabled through Restart, which does so only
    // with an asset.
    _pipelineAsset->renderScale = _currentScale;
    if (targetCamera) {
        _currentFarClip = stepped(_currentFarClip, minFarClipPlane, maxFarClipPlane);
        targetCamera->farClip = _currentFarClip;
    }
}

void AdaptiveResolutionController::Finish() {
    Log::Info(
        "[AdaptiveResolution] Pass finished: render scale {:.2f}, far clip {:.0f} (last window {:.1f} FPS, target {}).",
        _currentScale, _currentFarClip, _measuredFps, TargetFps());
    // The last scale and far clip stay in force; only the frame updates stop.
    SetEnabled(false);
}

} // namespace tolvane
