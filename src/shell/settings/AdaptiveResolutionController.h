#pragma once

#include "engine/scene/Component.h"

namespace tolvane {

class Camera;
struct RenderQuality;

/// While the resolution setting is automatic, measures the frame rate for a few seconds after its scene has loaded, and
/// steps the render scale and the camera's far clip towards what the machine can hold. The pass runs exactly while the
/// component is enabled; what it finds lasts for the run and is never saved. One to a scene.
class AdaptiveResolutionController final : public Component {
public:
    static constexpr int FallbackTargetFps = 60;
    static constexpr float EvaluationWindowSeconds = 1.0f;
    static constexpr float MaxSampleDeltaTime = 0.25f; // s; a longer frame spoils its window
    static constexpr float DownStepFraction = 0.2f;    // of the allowed range, for each slow window
    static constexpr float UpStepFraction = 0.1f;
    static constexpr float DownscaleFpsRatio = 0.9f; // of the target; below it a window is slow
    static constexpr float UpscaleFpsRatio = 0.98f;  // from here on it is fast
    static constexpr float WallClockBudgetMultiplier = 3.0f;

    float minRenderScale = 0.5f;
    float maxRenderScale = 1.0f;
    Ref<Camera> targetCamera;        // the main camera when empty
    float minFarClipPlane = 1000.0f; // m
    float maxFarClipPlane = 5000.0f; // m
    float startupDelaySeconds = 1.0f;
    float measureSeconds = 5.0f; // of unspoilt windows

    // These act on the current scene's controller. Without one they read 0 and write nothing.

    static bool IsRunning();
    static float MeasuredFps();
    static float CurrentRenderScale();
    static float CurrentFarClip();
    static float MinRenderScale();
    static float MaxRenderScale();
    static float MinFarClip();
    static float MaxFarClip();
    /// Each keeps its pair in order, scales within 0.1..2 and distances from 1 m up.
    static void SetMinRenderScale(float scale);
    static void SetMaxRenderScale(float scale);
    static void SetMinFarClip(float distance);
    static void SetMaxFarClip(float distance);
    static void RestartMeasurement();
    static void StopForUserOverride();

    /// A new pass, without the start delay.
    void Restart();
    /// `FallbackTargetFps` while the display sets the pace.
    static int TargetFps();

private:
    struct Window {
        float seconds = 0.0f;
        int frames = 0;
    };

    struct Pass {
        float delayRemaining = 0.0f;
        float wallClock = 0.0f;
        float consumedBudget = 0.0f;
        bool cameraResolveAttempted = false;
        Window window;
    };

    void OnCreate() override;
    void OnFrame() override;
    void ResolveCameraIfNeeded();
    void Measure(float frameSeconds);
    void Evaluate();
    void Step(float rangeFraction);
    void Finish();

    RenderQuality* _pipelineAsset = nullptr;
    Pass _pass;
    float _currentScale = 0.0f;
    float _currentFarClip = 0.0f;
    float _measuredFps = 0.0f;
};

} // namespace tolvane
