#pragma once

#include "engine/core/Event.h"
#include "engine/core/Transient.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <limits>
#include <memory>

namespace tolvane {

class CanvasImage;
class CanvasRect;
class EnhancedButton;
class Label;
struct MicroGoalDefinition;

/// One goal card of the HUD: icon, label, reward, a progress bar and the seconds left. It slides in with a new goal,
/// punches its bar as the goal advances and its timer in the last ten seconds, pulses when the goal is almost done (an
/// ad goal pulses from the start and shows a watch button), and flashes and fades out on completion.
class MicroGoalCardWidget final : public Component {
public:
    static constexpr int TimerWarningSeconds = 10;
    static constexpr float AlmostThereProgress = 0.75f;
    static constexpr Vec2 SlideOffset{-80.0f, 0.0f};

    Ref<SceneObject> cardRoot;
    Ref<CanvasImage> iconImage;
    Ref<Label> labelText;
    Ref<CanvasImage> progressFill;
    Ref<Label> rewardText;
    Ref<Label> timerText;
    Ref<CanvasImage> flashOverlay;
    Ref<CanvasImage> backgroundImage;
    Ref<EnhancedButton> watchButton;
    Color progressColor{1.0f, 0.76f, 0.18f, 1.0f};
    Color completedColor{0.35f, 0.9f, 0.35f, 1.0f};
    Color timerColor{1.0f, 1.0f, 1.0f, 0.75f};
    Color timerWarningColor{1.0f, 0.45f, 0.3f, 0.9f};

    Event<> WatchClicked;

    void ShowGoal(const std::shared_ptr<const MicroGoalDefinition>& goal);
    void ShowImmediate(const std::shared_ptr<const MicroGoalDefinition>& goal, float progress, int secondsRemaining);
    void SetProgress(float normalized, bool instant);
    void SetRemainingSeconds(int seconds);
    void PlayCompleted();
    void PlayExpired();
    void HideImmediate();

    bool IsAdGoal() const { return _isAdGoal; }
    bool IsPulsing() const { return _live.almostTherePulse.IsActive(); }

private:
    void OnCreate() override;
    void OnDestroy() override;

    void ResetCard();
    bool IsShownInHierarchy() const;
    void StopPulse();
    void FadeOutThenHide(float duration, float delay);

    struct Live {
        Ref<CanvasRect> rewardRect;
        Vec2 rewardRestPos{};
        bool rewardRestCached = false;
        Tween almostTherePulse;
        Tween fillTween;
        Tween cardFade;
        Tween rewardRise;
        Tween rewardGrow;
        Tween flash;
        float lastBarPunchTime = -std::numeric_limits<float>::infinity();
    };
    Transient<Live> _live;
    int _lastSeconds = std::numeric_limits<int>::max();
    bool _isAdGoal = false;
};

} // namespace tolvane
