#pragma once

#include "engine/async/Task.h"
#include "engine/canvas/Sprite.h"
#include "ui/navigation/ScreenBase.h"

#include <string>

namespace tolvane {

class CanvasImage;
class EnhancedButton;
class Label;

/// How a run of a level ended, and what it pays.
struct LevelResultData {
    bool win = false;
    int baseReward = 0;  // gold for the win; 0 for a fail
    int bonusReward = 0; // paid in either case
    int adMultiplier = 1;
    std::string eventName;
};

/// The end of a time trial or a jump challenge: win or fail, the event's name, and the mission reward, the bonus and
/// their total. After a win a rewarded ad multiplies the total; after a fail Retry pays the bonus and runs the level
/// again; after a few seconds Miss Out takes the plain total. The choice goes to the `EventManager`, exactly once a
/// showing, which pays and goes back to the city or to the start line. While it is up it shows its MREC.
class LevelResultScreen final : public ScreenBase {
public:
    Ref<CanvasImage> badgeImage;
    SpritePtr winBadgeSprite;
    SpritePtr failBadgeSprite;
    Ref<SceneObject> winTitleObject;
    Ref<SceneObject> failTitleObject;
    Ref<Label> eventNameText;
    Ref<Label> missionRewardText;
    Ref<Label> bonusRewardText;
    Ref<Label> totalRewardText;
    Ref<EnhancedButton> watchAdsButton; // wins only
    Ref<Label> watchAdsButtonAdMultiplierText;
    Ref<Label> watchAdsButtonAdRewardText;
    std::string adPlacement = "gold_multiplier";
    Ref<EnhancedButton> retryButton; // fails only
    Ref<SceneObject> missOutObject;  // hidden until revealed
    Ref<EnhancedButton> missOutButton;
    float missOutRevealSeconds = 3.0f; // s, unscaled

    /// "+2,500".
    static std::string FormatReward(int value);
    /// Base and bonus, which never overflows.
    int Total() const;
    bool IsResolved() const { return _resolved; }
    bool IsAwaitingAd() const { return _awaitingAd; }
    bool IsMissOutRevealed() const { return _missOutRevealed; }

    void OnWatchAdsClicked();
    void OnRetryClicked();
    void OnMissOutClicked();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnShowed(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;
    /// Escape never leaves a result unanswered.
    bool CanBackNow() const override { return false; }

private:
    void OnFrame() override;
    Task<> WatchAdFlow();
    void Resolve(int finalReward);
    void SetButtonsInteractable(bool interactable);
    void BackToGameplayWithoutManager();

    bool _win = false;
    int _baseReward = 0;
    int _bonusReward = 0;
    int _adMultiplier = 1;
    bool _resolved = false;
    bool _awaitingAd = false;
    bool _missOutRevealed = false;
    float _revealTimeLeft = 0.0f;
    bool _mrecShown = false;
};

} // namespace tolvane
