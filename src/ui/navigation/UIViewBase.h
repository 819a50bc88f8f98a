#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Transient.h"
#include "engine/scene/SceneObject.h"

#include <any>

namespace tolvane {

class AnimationSequence;
class CanvasRect;
class FadeGroup;
class GameUIManager;

/// Whatever the opener hands to a view; the view reads it with `std::any_cast<Record>(&uiData)`.
using UIData = std::any;

/// Base of every screen, overlay, popup and tab. It runs the hooks around a show and a hide, switches its content,
/// waits for its animation and reports to the scene's GameUIManager.
///
/// No transition is refused, and the latest wins: one that is overtaken ends without its closing hook. A hook that
/// throws is logged, and the transition goes on.
class UIViewBase : public Component {
public:
    enum class UIVisibilityState { Showing, Showed, Hiding, Hidden };
    enum class ViewTypeEnum { ScreenBase, TabbedScreenBase, TabBase, OverlayBase, PopupBase };

    static constexpr float AnimationTimeoutDuration = 6.0f; // s, unscaled

    Ref<CanvasRect> content;    // required; a child, since it is switched off
    Ref<FadeGroup> canvasGroup; // required
    /// Shows and hides then wait for `OnAnimationDone`. The show animation must raise the alpha from 0; the hide
    /// animation must make the view invisible, for the content stays on.
    bool hasTransitionAnimations = false;
    bool disablePlayerInputsWhenThisUIActive = true;
    /// Optional. The view plays, stops and waits for these by itself.
    Ref<AnimationSequence> showAnimation;
    Ref<AnimationSequence> hideAnimation;
    /// For animations in code, which call `OnAnimationDone` when they end.
    Event<> playShowAnimation;
    Event<> playHideAnimation;

    virtual ViewTypeEnum ViewType() const { return ViewTypeEnum::OverlayBase; }
    /// False refuses Back while this view is on top.
    virtual bool CanBackNow() const { return true; }
    /// True makes Back on this screen run `OnCustomBackAction` in place of going back.
    virtual bool HaveCustomBackAction() const { return false; }
    virtual void OnCustomBackAction() {}

    /// `canCallOnShowed` false skips OnHovered, OnBeforeShowing and the manager, but not OnShowed.
    Task<> ShowAsync(bool immediate, UIData uiData, bool canCallOnShowed);
    /// `canCallOnHide` false skips OnBeforeHiding and OnUnHovered, but neither OnHidden nor the manager.
    Task<> HideAsync(bool immediate, bool canCallOnHide);
    void OnAnimationDone() { _live.showOrHideAnimationPlayed = true; }

    /// Each runs its hook only when that changes something, so the two hooks alternate strictly.
    void InvokeOnHovered();
    void InvokeOnUnHovered();

    UIVisibilityState VisibilityState() const { return _live.visibilityState; }
    void SetVisibilityState(UIVisibilityState state) { _live.visibilityState = state; }
    bool ShowingOrShown() const { return VisibilityState() <= UIVisibilityState::Showed; }
    bool HidingOrHidden() const { return !ShowingOrShown(); }
    bool IsInTransition() const;

    Ref<CanvasRect> Content() const { return content; }
    Ref<FadeGroup> CanvasGroup() const { return canvasGroup; }
    bool DisablePlayerInputsWhenThisUIActive() const { return disablePlayerInputsWhenThisUIActive; }
    const UIData& LastShownData() const { return _live.lastShownData; }
    void SetLastShownData(UIData uiData) { _live.lastShownData = std::move(uiData); }
    /// Empty in a scene without a manager.
    static Ref<GameUIManager> GameUIManagerInstance();

protected:
    /// Hides the content. An override calls it first.
    void OnCreate() override;

    /// The view has come to the top, or is covered or being hidden.
    virtual void OnHovered() {}
    virtual void OnUnHovered() {}
    virtual void OnBeforeShowing(bool /*immediate*/, const UIData& /*uiData*/) {}
    virtual void OnShowed(bool /*immediate*/, const UIData& /*uiData*/) {}
    virtual void OnBeforeHiding(bool /*immediate*/) {}
    virtual void OnHidden(bool /*immediate*/) {}

    /// The manager for an operation that needs one; without it, logs that the operation was dropped.
    Ref<GameUIManager> RequireManager() const;

private:
    enum class Outcome { Played, TimedOut, Overtaken };

    struct Live {
        UIVisibilityState visibilityState = UIVisibilityState::Hidden;
        UIData lastShownData;
        bool showOrHideAnimationPlayed = false;
        bool hovered = false;
        unsigned transition = 0; // counts them
    };

    unsigned BeginTransition();
    bool IsCurrent(unsigned transition) const;
    void AnnounceShow(unsigned transition, bool immediate, const UIData& uiData);
    void FinishHide(unsigned transition, bool immediate);
    void SetVisible(bool visible);
    Task<Outcome> Animate(unsigned transition, Ref<AnimationSequence> sequence, Event<>* play);

    Transient<Live> _live;
};

} // namespace tolvane
