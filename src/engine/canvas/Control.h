#pragma once

#include "engine/canvas/CanvasPointer.h"
#include "engine/canvas/Visual.h"

namespace tolvane {

enum class ControlState { Normal, Highlighted, Pressed, Selected, Disabled };

/// Base of what the player operates. It follows hover, press and selection, and shows them by easing between looks
/// that change only how it is drawn: its colours, its Transform and its rectangle stay free for others to animate.
class Control : public CanvasElement, public IHoverHandler, public IPressHandler {
public:
    struct Look {
        float light = 0.0f;   // of `targetGraphic`: up to 1, towards white; down to -1, towards black
        float scale = 1.0f;   // of the control and all in it, about its centre
        float opacity = 1.0f; // likewise

        bool operator==(const Look&) const = default;
    };

    Ref<Visual> targetGraphic;
    Look highlightedLook{.light = 0.14f};
    Look pressedLook{.light = -0.14f};
    Look disabledLook{.opacity = 0.4f};

    /// The control's own flag.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Enabled, interactable, and in no group that forbids interaction.
    bool IsUsable() const;

    /// Disabled comes before Pressed, that before Selected, and that before Highlighted.
    ControlState CurrentState() const;
    /// Makes this the one selected control, as a press does.
    void Select();

    /// The look at this moment of its easing.
    Look CurrentLook() const;
    /// Catches up with the groups above it; the canvas calls this.
    void RefreshState();

    void OnPointerEnter(const CanvasPointer& pointer) override;
    void OnPointerExit(const CanvasPointer& pointer) override;
    void OnPointerDown(const CanvasPointer& pointer) override;
    void OnPointerUp(const CanvasPointer& pointer) override;
    virtual void OnSelect();
    virtual void OnDeselect();

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Runs whenever the state may have changed.
    virtual void ShowState(ControlState state, bool instant);

private:
    struct Live {
        int hovers = 0;
        int presses = 0;
        bool isSelected = false;
        Look from;
        Look to;
        double changeTime = 0.0;
    };

    bool _interactable = true;
    Transient<Live> _live;
};

} // namespace tolvane
