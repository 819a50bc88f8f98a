/*
 * Starts the fade and returns at once; `token` and `onCancel` govern how it is cut short.
 */
#include "ui/widgets/ImageWidget.h"

#include "engine/tween/Tweens.h"

namespace tolvane {

void ImageWidget::Fade(float targetAlpha, float duration, TweenCancel onCancel, CancellationToken token) {
    tweens::Fade(*image, targetAlpha, duration).Wait(std::move(token), onCancel).Forget();
}

} // namespace tolvane
