#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/TreeField.h"

namespace tolvane {

/// The root of a tree of rectangles, or a branch of one that has a drawing order of its own. Within one order, a parent
/// is drawn before its children and siblings from first to last. A disabled canvas hides its branch.
class Canvas final : public CanvasElement {
public:
    enum class Space {
        Screen, ///< covers the screen, over the scene
        World,  ///< lies in the scene where its Transform puts it, reads from -Z, and takes no input
    };

    TreeField<Space> space = Space::Screen; // the outermost canvas decides
    /// A screen canvas is scaled as large as it can be while this size still fits; it is longer one way when the
    /// screen has another shape.
    Vec2 referenceResolution{1920.0f, 1080.0f};
    TreeField<int> sortOrder = 0;            // higher is on top; world canvases of one order are drawn far to near
    TreeField<bool> overrideSorting = false; // a nested canvas uses its `sortOrder` only when this is set
    TreeField<bool> catchesPointer = true;
    /// An outermost world canvas is not drawn farther than this from the eye, in metres; 0 for the far clip.
    float drawDistance = 0.0f;
    /// An outermost world canvas that floats over the world as a caption gives way to what the screen's canvases paint
    /// over it: it fades out in a moment while anything but a backdrop of the whole screen stands over it, so that it
    /// is never read as tucked under a button or panel. Lettering on a thing's surface, as a number plate's, is part
    /// of the thing and is hidden by the screen as the thing is.
    bool givesWayToScreen = true;
    /// How much of it is drawn for that: 1 in the clear, 0 under the screen. The canvas tree sets it every frame.
    float clearOfScreen = 1.0f;

    /// Screen pixels a canvas unit.
    float ScaleFactor() const;
    bool IsOutermost() const;
    /// Gives an outermost screen canvas the size and place of the screen; done every frame. True when that changed its
    /// scale.
    bool FitScreen();

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace tolvane
