#pragma once

#include "engine/canvas/Button.h"
#include "engine/tween/Tween.h"
#include "ui/widgets/GraphicSwapTarget.h"
#include "ui/widgets/UIWidget.h"

namespace tolvane {

class AnimationSequence;
class TextWidget;

/// A component beside a `ButtonWidget` that is told when that is selected and deselected.
class ISelectableUIWidget {
public:
    virtual void Select() = 0;
    virtual void Deselect() = 0;

protected:
    ~ISelectableUIWidget() = default;
};

/// Wraps the `Button` on its object: a click is reported after a short squeeze, and the look follows selection and
/// interactivity.
class ButtonWidget : public UIWidget, public IPressHandler {
public:
    Event<> OnClick;
    Event<> OnClicking; // every frame while held
    Event<> OnClickDown;
    /// Also when the button is switched off or made non-interactive while it is held, and then not again.
    Event<> OnClickUp;

    Ref<TextWidget> buttonText;
    std::vector<GraphicSwapTarget> swapTargets;
    std::vector<DisabledGraphicSwapTarget> disabledSwapTargets;
    bool useSelectAnimation = false;
    Ref<AnimationSequence> selectAnimation;
    Ref<AnimationSequence> deselectAnimation;
    bool useClickAnimation = true;
    Ref<Transform> clickAnimationTarget; // its own when empty
    float clickAnimationScale = 0.95f;
    float clickAnimationDuration = 0.15f; // s, unscaled, down and up again

    Button& GetButton() const;

    /// As if the button had been clicked, for all its listeners.
    void ClickButton() { GetButton().Clicked(); }
    void InvokeClickImmediate() { OnClick(); }
    /// `completion` runs once, also when the squeeze is cut short, unless the widget is gone by then.
    void PlayClickAnimation(std::function<void()> completion);

    void SetCustomSprite(SpritePtr sprite) const;
    void Select() { ShowSelection(true); }
    void Deselect() { ShowSelection(false); }
    /// Off also ends a hold.
    void SetButtonWidgetInteraction(bool value);

    /// Fades out, swaps and fades in, in game time. When cancelled it still ends on that sprite, fully shown.
    static Task<> AnimateSpriteChangeAsync(Ref<CanvasImage> image, SpritePtr sprite, float duration,
                                           CancellationToken token);

    void OnPointerDown(const CanvasPointer& pointer) override;
    void OnPointerUp(const CanvasPointer& pointer) override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    struct Press {
        bool isHolding = false;
        Tween animation;
    };

    void OnFrame() override;
    void OnClickHandler();
    void EndHold();
    void ShowSelection(bool isSelected);

    mutable Ref<Button> _button;
    Transient<Press> _press;
    std::optional<Vec3> _clickAnimationInitialScale;
    CancellationSource _spriteAnimation;
    CancellationSource _disabledAnimation;
};

} // namespace tolvane
