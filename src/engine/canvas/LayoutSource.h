#pragma once

#include "engine/canvas/CanvasElement.h"

namespace tolvane {

/// A component that tells layout groups and fitters how large its object wants to be. A negative length is no opinion.
/// Widths are settled first, so a height may depend on the rectangle's width.
class LayoutSource : public CanvasElement {
public:
    static constexpr float NoOpinion = -1.0f;

    virtual float MinLength(Axis) const { return NoOpinion; }
    virtual float PreferredLength(Axis) const { return NoOpinion; }
    /// The object's share of the room that is left over.
    virtual float Flexibility(Axis) const { return NoOpinion; }
    /// Of several sources on one object, the highest that has an opinion is heard.
    virtual int LayoutPriority() const { return 0; }
    /// True: the parent's layout group leaves this object alone.
    virtual bool IgnoresLayout() const { return false; }
};

/// What the enabled sources of an object say together. When none has an opinion, it prefers the size it has.
namespace layout {

float MinLength(const CanvasRect& rect, Axis axis);
/// At least the minimum.
float PreferredLength(const CanvasRect& rect, Axis axis);
float Flexibility(const CanvasRect& rect, Axis axis);
/// Given one length along the axis that nothing may change: neither shrunk, grown nor stretched.
bool IsFixed(const CanvasRect& rect, Axis axis);
bool IsIgnored(const CanvasRect& rect);

} // namespace layout
} // namespace tolvane
