#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

#include <functional>

namespace tolvane {

class AspectFitter;
class CanvasRect;
class ScrollArea;
class SizeFitter;

/// Pins one child of a vertical scroll list: while its slot is on screen the child moves with it, and otherwise it
/// stays at the top or bottom edge of the viewport. The child moves into the viewport and a placeholder keeps its slot;
/// detaching puts everything back as it was. On the object of a `ScrollArea`.
class StickyScrollView final : public Component {
public:
    /// The rectangle state of an element, to put it back exactly.
    struct SavedRT {
        Vec2 anchorMin{0.0f};
        Vec2 anchorMax{0.0f};
        Vec2 anchoredPos{0.0f};
        Vec2 sizeDelta{0.0f};
        Vec2 pivot{0.0f};
        Vec3 localScale{1.0f};
        Quat localRot{1.0f, 0.0f, 0.0f, 0.0f};

        SavedRT() = default;
        explicit SavedRT(const CanvasRect& rect);
        void Restore(CanvasRect& rect) const;
    };

    bool AddMaskToScrollView = false;
    bool ShowMaskGraphic = true;
    bool AddOneFrameDelayForCanvasRebuild = false; // position the element at the end of the frame
    float placeholderCustomHeight = -1.0f;         // given to the placeholder when above 0

    /// Pins the content's child at that index. False, and nothing changes, when there is no such child.
    bool AttachStickyElement(int siblingIndex, std::function<void()> attachCallback = {},
                             std::function<void()> detachCallback = {});
    void DetachStickyElement();
    void OnScroll(Vec2 position);
    /// Scrolls so that the placeholder's slot comes to the scroll area's origin.
    void SnapToStickedElement();

    Ref<CanvasRect> GetPlaceHolder() const { return _placeholder; }
    Ref<CanvasRect> StickyElement() const { return _stickyElement; }
    bool IsPlaceholderVerticallyVisible() const;
    bool IsPlaceholderAboveViewport() const;
    bool IsPlaceholderBelowViewport() const;

private:
    void OnCreate() override;
    void OnDestroy() override;
    /// The placeholder's lowest and highest corner in the viewport's space.
    std::pair<float, float> PlaceholderSpan() const;
    Task<> PositionAtEndOfFrame(CancellationToken token);
    void Position();

    Ref<ScrollArea> _scrollRect;
    Ref<CanvasRect> _content;
    Ref<CanvasRect> _viewport;
    Ref<CanvasRect> _placeholder;
    Ref<CanvasRect> _stickyElement;
    std::optional<CancellationSource> _firstSetPositionDelay;
    std::function<void()> _attachCallback;
    std::function<void()> _detachCallback;
    Ref<SizeFitter> _csf;
    Ref<AspectFitter> _arf;
    bool _csfWasEnabled = false;
    bool _arfWasEnabled = false;
    SavedRT _savedRT;
};

} // namespace tolvane
