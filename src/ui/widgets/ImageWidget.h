/*
 * Forwards each setting to a single `CanvasImage`, so that callers work with the widget and a
 * subclass can override single setters. Values go straight to the image without checks or a copy
 * kept here. Apart from `Fade`, which runs over time, the setters write at once.
 */
#pragma once

#include "engine/canvas/CanvasImage.h"
#include "engine/tween/Tween.h"
#include "ui/widgets/UIWidget.h"

namespace tolvane {

/// The setters of one image, for subclasses to refine.
class ImageWidget : public UIWidget {
public:
    // Must be set before any setter is called, since they all go through it.
    Ref<CanvasImage> image;

    virtual void SetSprite(SpritePtr sprite) { image->sprite = std::move(sprite); }
    virtual void SetColor(const Color& color) { image->color = color; }
    // Changes only the alpha of the colour; red, green and blue stay.
    virtual void SetAlpha(float alpha) { image->color.a = alpha; }
    virtual void SetNativeSize() { image->SetNativeSize(); }
    virtual void SetFillAmount(float amount) { image->SetFillAmount(amount); }
    virtual void SetMaterial(const BoxLook& look) { image->look = look; }
    virtual void SetRaycastTarget(bool catchesPointer) { image->catchesPointer = catchesPointer; }
    virtual void SetPreserveAspect(bool preserveAspect) { image->preserveAspect = preserveAspect; }
    // The second argument has no effect here, but an override may use it.
    virtual void SetType(ImageType type, bool /*useGrayImage*/) { image->type = type; }
    virtual void SetFillMethod(FillMethod method) { image->fill.method = method; }
    virtual void SetFillOrigin(int origin) { image->fill.origin = origin; }
    virtual void SetFillClockwise(bool isClockwise) { image->fill.isClockwise = isClockwise; }
    /// Does not wait for the fade.
    virtual void Fade(float targetAlpha, float duration, TweenCancel onCancel = TweenCancel::Kill,
                      CancellationToken token = {});
};

} // namespace tolvane
