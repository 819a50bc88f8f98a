#pragma once

#include "engine/canvas/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gameplay/events/EventType.h"
#include "ui/navigation/OverlayBase.h"

#include <map>
#include <string>

namespace tolvane {

class CanvasImage;
class EnhancedButton;
class Label;

/// What the prompt of an event area shows.
struct EventEntryData {
    std::string title;
    std::string actionLabel;
    int rewardAmount = 0;
    EventType eventType = EventType::JumpChallenge;
};

/// The prompt that slides in when the player's car stops in an event area: the event's name, icon and reward, with
/// Start and Close. The `EventManager` shows and hides it; its buttons answer to the manager.
///
/// Its slide is played through the view's show and hide animation events, when the layout wires them.
class EventEntryOverlay final : public OverlayBase {
public:
    Ref<EnhancedButton> startButton;
    Ref<EnhancedButton> closeButton;
    Ref<Label> startButtonLabel;
    Ref<Label> rewardText;
    Ref<Label> eventNameText;
    Ref<CanvasImage> eventIconImage;
    std::map<EventType, SpritePtr> eventIcons;
    Ref<CanvasRect> slidePanel;      // the view's content when unset
    float transitionDuration = 0.3f; // s, unscaled
    Ease showEase = Ease::OutCubic;
    Ease hideEase = Ease::InCubic;

    Ref<CanvasRect> SlideTarget() const;
    /// While the manager still holds the prompt open.
    bool ShouldRestoreAfterSuppression() const override;

    void PlayShowAnimation();
    void PlayHideAnimation();
    void OnStartClicked();
    void OnCloseClicked();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnShowed(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

private:
    void CaptureHome();
    void Slide(bool out);
    void KillSlide();

    Vec2 _panelHomePosition{0.0f};
    bool _homeCaptured = false;
    Tween _transitionTween;
    int _transitionId = 0;
    bool _lastOpWasHide = false;
};

} // namespace tolvane
