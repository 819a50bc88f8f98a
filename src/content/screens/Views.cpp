/*
 * Wires a new view into the UI: `WireView` gives it a content group and a fade group, adds show
 * and hide animations, sorts it among its siblings and enters it in the manager's lists. What is
 * built afterwards goes into the content group, which the animations move or scale. `TakeOverPop`
 * can later aim the scaling at a single box instead.
 */
#include "content/screens/Views.h"

#include "engine/tween/AnimationSequence.h"

#include <algorithm>

namespace tolvane::kit {

namespace {

using Step = AnimationSequence::Step;

constexpr float ShowSeconds = 0.24f;
constexpr float HideSeconds = 0.14f;
constexpr float SlideDistance = 56.0f;

// Every transition that gets here fades. Pop also scales, and whatever is neither Pop nor Fade
// slides, so a new `Transition` value would slide up from below unless it gets a branch of its
// own. Content and fade group must be set beforehand.
void AddAnimations(UIViewBase& view, Transition transition) {
    view.showAnimation = view.Object().AddComponent<AnimationSequence>();
    view.hideAnimation = view.Object().AddComponent<AnimationSequence>();
    std::vector<Step>& show = view.showAnimation->steps;
    std::vector<Step>& hide = view.hideAnimation->steps;
    // Fading in takes three quarters of the time, 0.18 s of 0.24, so the view is opaque before its
    // motion ends.
    show.push_back(Step::Fade(*view.canvasGroup, 0.0f, 1.0f, ShowSeconds * 0.75f));
    hide.push_back(Step::Fade(*view.canvasGroup, std::nullopt, 0.0f, HideSeconds));

    CanvasRect& content = *view.content;
    if (transition == Transition::Pop) {
        show.push_back(Step::Scale(content.GetTransform(), 0.86f, 1.0f, ShowSeconds, Ease::OutBack));
        hide.push_back(Step::Scale(content.GetTransform(), std::nullopt, 0.94f, HideSeconds, Ease::InQuad));
    } else if (transition != Transition::Fade) {
        const Vec2 away(0.0f, transition == Transition::Drop ? SlideDistance : -SlideDistance);
        show.push_back(Step::Move(content, away, Vec2(0.0f), ShowSeconds, Ease::OutCubic));
        hide.push_back(Step::Move(content, std::nullopt, away, HideSeconds, Ease::InQuad));
    }
}

/// Screens lie lowest, then overlays, then popups.
int Tier(const SceneObject* object) {
    return object->GetComponent<PopupBase>() ? 2 : object->GetComponent<OverlayBase>() ? 1 : 0;
}

// Moves the view to the place of the first sibling of a higher tier. With a screen, an overlay and
// a popup there, a second overlay takes index 2, just under the popup. Equal tiers keep the order
// in which they were added.
void SinkToItsTier(SceneObject& view) {
    const auto siblings = view.Parent()->Children();
    const auto above =
        std::ranges::find_if(siblings, [&view](const SceneObject* other) { return Tier(other) > Tier(&view); });
    view.SetSiblingIndex(static_cast<int>(above - siblings.begin()));
}

template <class Kind>
void ListIfOfKind(UIViewBase& view, std::vector<Ref<Kind>>& list) {
    if (auto* match = dynamic_cast<Kind*>(&view)) {
        list.emplace_back(match);
    }
}

} // namespace

Node<GameUIManager> MakeUi(SceneObject& object, int sortOrder) {
    return ScreenCanvas(object, sortOrder).With<GameUIManager>();
}

// Does nothing outside a view or in one without animations, so it has to run after `WireView`. The
// first box to call it gets the scaling; for a later one no step aims at the content any more.
void Box::TakeOverPop() const {
    const UIViewBase* view = _object->GetComponentInParent<UIViewBase>();
    if (!view || !view->showAnimation || !view->hideAnimation) {
        return;
    }
    for (const Ref<AnimationSequence>& animation : {view->showAnimation, view->hideAnimation}) {
        for (Step& step : animation->steps) {
            if (step.target == &view->content->GetTransform()) {
                step.target = _object->GetTransform();
            }
        }
    }
}

SceneObject& Box::WireView(Component& component, Transition transition) const {
    // Throws `std::bad_cast` if the component is not a view.
    auto& view = dynamic_cast<UIViewBase&>(component);
    const Box frame(view.Object());
    view.content = frame.Group("Content");
    view.canvasGroup = frame.With<FadeGroup>();
    view.canvasGroup->catchesPointer = false;
    view.hasTransitionAnimations = transition != Transition::None;
    if (view.hasTransitionAnimations) {
        AddAnimations(view, transition);
    }

    SinkToItsTier(view.Object());
    // A view can enter more than one list if its class is of several kinds. Without a manager
    // above, it is in none.
    if (GameUIManager* manager = _object->GetComponentInParent<GameUIManager>()) {
        ListIfOfKind(view, manager->allScreens);
        ListIfOfKind(view, manager->allOverlays);
        ListIfOfKind(view, manager->allPopups);
        ListIfOfKind(view, manager->allTabs);
    }
    return view.content->Object();
}

} // namespace tolvane::kit
