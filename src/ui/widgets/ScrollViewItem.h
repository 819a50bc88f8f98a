#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

namespace tolvane {

class ScrollArea;

/// Fades an item of a list in as it nears the visible area, and out as it leaves. The item needs a `FadeGroup`; a
/// `Canvas` of its own is switched off too, so that it costs nothing while out of sight.
class ScrollViewItem : public CanvasElement {
public:
    int customSiblingIndex = 0;
    float horizontalOffset = 50.0f; // world units around the visible area that count as in sight
    float verticalOffset = 50.0f;
    bool canUpdateVisual = true;
    float fadeDuration = 0.25f; // s, unscaled

    /// Also with false when the item starts and when it is disabled.
    Event<bool> OnVisibleChanged;

    bool IsVisible() const { return _isVisible; }
    void SetVisual(bool value, bool instant);
    void ApplySiblingIndex() const;
    /// For an item that has moved to another list.
    void UpdateParentScrollRect();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void ApplyCustomWidthFromLayoutElement() const;
    bool IsInSight() const;

    Ref<ScrollArea> _scrollRect;
    Transient<Tween> _fadeTween;
    bool _isVisible = false;
    std::optional<bool> _lastReported;
};

} // namespace tolvane
