/*
 * Turns the button's clicks and pointer presses into the widget's own events, and restyles
 * graphics for selection and interactivity. A click passes from `Clicked` through `OnClickHandler`
 * and the squeeze, and only then raises `OnClick`. Holding is a single flag, set on pointer down,
 * polled each frame and cleared in `EndHold`. Selection and interactivity share the swap helpers
 * but draw their tokens from separate sources.
 */
#include "ui/widgets/ButtonWidget.h"

#include "engine/canvas/FadeGroup.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/AnimationSequence.h"
#include "engine/tween/Tweens.h"

namespace tolvane {

namespace {

void SwapColor(const GraphicSwap& swap, const Color& color) {
    if (swap.animateColor) {
        tweens::Tint(*swap.graphic, color, swap.colorAnimDuration);
    } else {
        swap.graphic->color = color;
    }
}

void SwapSprite(const GraphicSwap& swap, const SpritePtr& sprite, const CancellationToken& token) {
    auto* image = dynamic_cast<CanvasImage*>(swap.graphic.Get());
    if (image && sprite && swap.animateSprite) {
        ButtonWidget::AnimateSpriteChangeAsync(image, sprite, swap.spriteAnimDuration, token).Forget();
    } else if (image && sprite) {
        image->sprite = sprite;
    }
}

// Starts from the present opacity. The setter holds the image by reference, so the tween is owned
// by the image.
Tween FadeOpacity(CanvasImage& image, float to, float duration) {
    return Tween::Between(image.opacity, to, duration, [&image](float opacity) { image.opacity = opacity; })
        .OwnedBy(image);
}

} // namespace

Button& ButtonWidget::GetButton() const {
    if (!_button) {
        // Looked up on first use and kept, so other methods may be called before `OnCreate`.
        _button = Object().GetComponent<Button>();
    }
    return *_button;
}

void ButtonWidget::PlayClickAnimation(std::function<void()> completion) {
    if (!completion) {
        // An empty `std::function` throws when called, so a do-nothing one stands in for it.
        completion = [] {};
    }
    if (!useClickAnimation || !GetButton().Interactable()) {
        // Without a squeeze the completion runs at once, so that a click is still reported.
        completion();
        return;
    }
    const Ref<Transform> target = clickAnimationTarget ? clickAnimationTarget : Ref<Transform>(GetTransform());
    // The scale is recorded at the first squeeze and reused by later ones. Read afresh in the
    // middle of a squeeze, 0.97 might pass for the resting scale, and the target would shrink a
    // little with each interruption.
    const Vec3 rest = _clickAnimationInitialScale.emplace(_clickAnimationInitialScale.value_or(target->LocalScale()));
    // Killing the earlier squeeze comes before the new one is stored, and its handler puts the
    // scale back and runs its own completion.
    _press.animation.Kill();

    // With the default 0.15 s, the target takes 0.075 s to reach 0.95 of its resting scale and
    // 0.075 s to return.
    const float half = clickAnimationDuration / 2.0f;
    _press.animation = TweenSequence()
                           .Then(tweens::Scale(*target, rest * clickAnimationScale, half))
                           .Then(tweens::Scale(*target, rest, half))
                           .Unscaled()
                           .OwnedBy(*this)
                           .WhenKilled([target, rest, completion = std::move(completion)] {
                               if (target) {
                                   target->SetLocalScale(rest);
                               }
                               completion();
                           });
}

void ButtonWidget::SetCustomSprite(SpritePtr sprite) const {
    if (auto* image = dynamic_cast<CanvasImage*>(GetButton().targetGraphic.Get())) {
        image->sprite = std::move(sprite);
    }
}

void ButtonWidget::SetButtonWidgetInteraction(bool value) {
    if (auto* group = Object().GetComponent<FadeGroup>()) {
        group->interactable = group->catchesPointer = value;
    }
    if (!value) {
        // Ended before the button itself is set non-interactive, so listeners of `OnClickUp` run
        // ahead of that change.
        EndHold();
    }
    Button& button = GetButton();
    button.SetInteractable(value);
    if (button.targetGraphic) {
        button.targetGraphic->catchesPointer = value;
    }
    // One token serves all the swaps of this call. It is not the source `ShowSelection` uses, so
    // neither renews the other's token.
    const CancellationToken token = _disabledAnimation.Renew();
    for (const DisabledGraphicSwapTarget& swap : disabledSwapTargets) {
        if (swap.graphic) {
            SwapColor(swap, value ? swap.normalColor : swap.disabledColor);
            SwapSprite(swap, value ? swap.normalSprite : swap.disabledSprite, token);
        }
    }
}

Task<> ButtonWidget::AnimateSpriteChangeAsync(Ref<CanvasImage> image, SpritePtr sprite, float duration,
                                              CancellationToken token) {
    if (image) {
        co_await FadeOpacity(*image, 0.0f, duration / 2.0f).Wait(token);
    }
    if (image) {
        image->sprite = sprite;
        co_await FadeOpacity(*image, 1.0f, duration / 2.0f).Wait(token);
    }
    if (image) {
        // A fade cut short may have stopped partway, so full opacity is set outright.
        image->opacity = 1.0f;
    }
}

// Held before it is told, so that a listener that switches the button off at once still hears of the release.
void ButtonWidget::OnPointerDown(const CanvasPointer&) {
    _press.isHolding = true;
    OnClickDown();
}

void ButtonWidget::OnPointerUp(const CanvasPointer&) {
    EndHold();
}

void ButtonWidget::OnCreate() {
    GetButton().Clicked.Add(this, &ButtonWidget::OnClickHandler);
}

// A disabled widget never hears of the release, and one that can't be pressed must not go on being held: both let go
// now, so that whoever holds on while the button is down is told that it is up.
void ButtonWidget::OnDisable() {
    EndHold();
}

void ButtonWidget::EndHold() {
    // The flag is cleared before the event is raised, so a listener that disables the widget in
    // response does not cause a second release.
    if (std::exchange(_press.isHolding, false)) {
        OnClickUp();
    }
}

void ButtonWidget::OnFrame() {
    if (_press.isHolding) {
        OnClicking();
    }
}

void ButtonWidget::OnClickHandler() {
    // A click during a running squeeze is dropped: with 0.15 s, a second click after 0.1 s raises
    // nothing.
    if (!useClickAnimation || !_press.animation.IsActive()) {
        PlayClickAnimation([this] { OnClick(); });
    }
}

void ButtonWidget::ShowSelection(bool isSelected) {
    const CancellationToken token = _spriteAnimation.Renew();
    for (const GraphicSwapTarget& swap : swapTargets) {
        if (swap.Changes(ChangeStyle::Color)) {
            SwapColor(swap, isSelected ? swap.selectedColor : swap.normalColor);
        }
        if (swap.Changes(ChangeStyle::Sprite)) {
            SwapSprite(swap, isSelected ? swap.selectedSprite : swap.normalSprite, token);
        }
    }
    if (auto* companion = Object().GetComponent<ISelectableUIWidget>()) {
        isSelected ? companion->Select() : companion->Deselect();
    }
    if (const Ref<AnimationSequence>& animation = isSelected ? selectAnimation : deselectAnimation;
        useSelectAnimation && animation) {
        animation->Play();
    }
}

} // namespace tolvane
