#pragma once

#include "engine/core/Transient.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <array>
#include <span>
#include <vector>

namespace tolvane {

class AspectFitter;
class Canvas;
class ClipMask;
class Control;
class Visual;
class FadeGroup;
class LayoutGroup;
class LayoutSource;
class SizeFitter;

enum class Axis { Horizontal, Vertical };

/// The rectangle of an object on a canvas; every object in a canvas has one, beside its Transform. Y is up.
///
/// The anchors are fractions of the parent's rectangle. The size is the span between them plus the size delta, and the
/// pivot lies at the anchored position from them. Rotation and scale are the Transform's, about the pivot. The
/// Transform's position follows the rectangle, and moving the Transform moves the rectangle, so either may be animated.
/// On a screen canvas, world positions are screen pixels.
class CanvasRect final : public Component {
public:
    /// The enabled canvas components of one object.
    struct Companions {
        Canvas* canvas = nullptr;
        Visual* visual = nullptr;
        FadeGroup* group = nullptr;
        ClipMask* mask = nullptr;
        Control* control = nullptr;
        LayoutGroup* layout = nullptr;
        SizeFitter* sizeFitter = nullptr;
        AspectFitter* aspectFitter = nullptr;
        std::vector<LayoutSource*> layoutSources;
        bool hasDisabledCanvas = false;
    };

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    Vec2 AnchoredPosition() const;
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetSizeDelta(Vec2 sizeDelta);
    void SetAnchoredPosition(Vec2 position);

    /// From the lower left anchor to the lower left corner, and from the upper right anchor to the upper right corner.
    /// Setting one leaves the other corner where it is.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);

    Vec2 Size() const;
    float Length(Axis axis) const { return Size()[static_cast<int>(axis)]; }
    /// Keeps the anchors.
    void SetLength(Axis axis, float length);
    /// Fills the parent, but for an inset on every side.
    void Stretch(float inset = 0.0f);

    /// With the pivot at the origin.
    Rect LocalRect() const;
    /// Bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;
    /// The box around the corners: on a screen canvas, pixels from the bottom left.
    Rect ScreenRect() const;
    /// A point of the screen in the space of `LocalRect`. For screen canvases.
    Vec2 ScreenToLocal(Vec2 screenPoint) const;

    /// Null for the outermost canvas.
    CanvasRect* ParentRect() const {
        return _cache.parentVersion == SceneObject::HierarchyVersion() ? _cache.parent : FindParentRect();
    }
    const Companions& GetCompanions() const {
        // The walks of each frame ask this of every rectangle, several times: the answer in hand is inlined.
        return _cache.scannedComponents == Object().Components().size() ? _cache.companions : ScanCompanions();
    }

    /// Has the layout that this rectangle is part of made again before the next draw. Changes of texts, sizes,
    /// activation and order do that by themselves; a change of a layout component's public fields does not.
    void InvalidateLayout();
    /// Lays out that layout and all below it now, for code that must measure what it has just built.
    void UpdateLayout();

    /// For the canvas, once a frame: catches up with a new parent and a moved Transform.
    void Refresh();
    /// Refresh, unless neither the Transform, the parent nor the parent's box has changed since this was last placed:
    /// for the canvas's walk of each frame, which reaches a parent before its children.
    void RefreshIfMoved();
    bool NeedsLayout() const { return _cache.needsLayout; }

    /// Whether something in this branch may have changed what the canvas's walk of each frame catches up with: a layout
    /// made out of date, a Transform moved, the tree or the companions changed. Marks are carried up to the canvas, so
    /// that the walk can pass by every branch that has none; the walk takes them as it goes.
    bool IsMarked() const { return _cache.isMarked; }
    void TakeMark() { _cache.isMarked = false; }
    /// Whether a layout is out of date in this branch, as the walk that took its mark found.
    bool HasStaleLayoutBelow() const { return _cache.hasStaleLayoutBelow; }
    void SetStaleLayoutBelow(bool isStale) { _cache.hasStaleLayoutBelow = isStale; }
    /// The rectangles of the children, active or not, in their order. Valid until the children change.
    std::span<CanvasRect* const> Children() {
        if (_cache.childrenVersion != SceneObject::HierarchyVersion()) {
            FindChildren();
        }
        return _cache.children;
    }

private:
    friend class CanvasElement;

    static constexpr std::uint64_t Never = ~std::uint64_t{0};

    struct Cache {
        CanvasRect* parent = nullptr;
        std::vector<CanvasRect*> children;
        std::uint64_t parentVersion = Never; // of the hierarchy, when each was looked up
        std::uint64_t childrenVersion = Never;
        Companions companions;
        std::size_t scannedComponents = 0; // 0 makes the companions stale
        Vec2 size{-1.0f};
        // The parent and its box when this was last placed; the box is what the parent's own cache said then.
        const CanvasRect* placedIn = nullptr;
        Vec2 parentSize{-1.0f};
        Vec2 parentPivot{0.0f};
        bool isPlaced = false;
        bool needsLayout = true;
        bool isMarked = false;
        bool hasStaleLayoutBelow = false;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnChildrenChanged() override;
    void OnParentChanged() override;
    void OnCompanionsChanged();
    void Mark();
    void OnTransformMoved();
    CanvasRect* FindParentRect() const;
    const Companions& ScanCompanions() const;
    void FindChildren();

    Rect ParentBox() const;
    Vec2 AnchorPoint() const { return AnchorPointIn(ParentBox()); }
    // The same, for a parent's box that is already at hand: finding it walks up the stretched ancestors.
    Vec2 AnchorPointIn(const Rect& parent) const;
    Vec2 SizeIn(const Rect& parent) const;
    void SetOffsets(Vec2 min, Vec2 max);
    void Place();
    CanvasRect& LayoutRoot();
    void Arrange(Axis axis);
    void Fit(Axis axis);

    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _sizeDelta{100.0f};
    Vec2 _anchoredPosition{0.0f};
    Vec2 _placedAt{0.0f}; // what was last written to the Transform; any other value there is someone else's move
    mutable Transient<Cache> _cache;
};

} // namespace tolvane
