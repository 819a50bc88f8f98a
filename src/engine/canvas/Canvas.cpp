/*
 * Registers enabled canvases with the CanvasTree and fits outermost screen canvases to the screen:
 * the scale turns canvas units into pixels, and the size is the screen divided by it.
 */
#include "engine/canvas/Canvas.h"

#include "engine/canvas/CanvasTree.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace tolvane {

float Canvas::ScaleFactor() const {
    const Vec2 ratio = Vec2(Screen::Size()) / glm::max(referenceResolution, 1.0f);
    // On a 1280 by 1080 screen the default reference gives ratios 0.67 and 1; the smaller wins,
    // and the canvas becomes 1920 by 1620 units.
    return std::min(ratio.x, ratio.y);
}

bool Canvas::IsOutermost() const {
    for (const CanvasRect* rect = GetRect().ParentRect(); rect; rect = rect->ParentRect()) {
        // A disabled canvas counts too, so that a nested one does not take the screen's size while
        // its parent canvas is off.
        if (rect->GetCompanions().canvas || rect->GetCompanions().hasDisabledCanvas) {
            return false;
        }
    }
    return true;
}

bool Canvas::FitScreen() {
    if (space != Space::Screen || !IsOutermost()) {
        return false;
    }
    const Vec2 screen(Screen::Size());
    const Vec3 scale(ScaleFactor());
    const Vec3 center(screen * 0.5f, 0.0f);
    Transform& transform = GetTransform();
    const bool rescaled = transform.LocalScale() != scale;
    if (rescaled || transform.Position() != center) {
        transform.SetLocalScale(scale);
        transform.SetPosition(center);
    }
    GetRect().SetSizeDelta(screen / scale.x);
    return rescaled;
}

void Canvas::OnEnable() {
    CanvasElement::OnEnable();
    CanvasTree::Add(*this);
    FitScreen();
}

void Canvas::OnDisable() {
    CanvasTree::Remove(*this);
    CanvasElement::OnDisable();
}

} // namespace tolvane
