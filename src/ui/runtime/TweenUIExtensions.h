#pragma once

#include "engine/tween/Tweens.h"

/// The moves and fades of the runtime UI, with the default ease.
namespace tolvane::TweenUIExtensions {

inline Tween TweenAnchorPos(CanvasRect& target, Vec2 endValue, float duration, bool snapping = false) {
    return tweens::AnchoredPosition(target, endValue, duration, snapping);
}

inline Tween TweenAnchorPosY(CanvasRect& target, float endValue, float duration, bool snapping = false) {
    return tweens::AnchoredY(target, endValue, duration, snapping);
}

inline Tween TweenFade(FadeGroup& target, float endValue, float duration) {
    return tweens::Fade(target, endValue, duration);
}

} // namespace tolvane::TweenUIExtensions
