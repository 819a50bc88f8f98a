#pragma once

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace tolvane {

class CanvasImage;
class CanvasRect;
class FadeGroup;
class Transform;
class Visual;

/// Tweens of the usual properties, each from the value that the property has when the tween begins. The first argument
/// is the tween's target.
namespace tweens {

Tween Position(Transform& target, const Vec3& to, float duration);
Tween LocalPosition(Transform& target, const Vec3& to, float duration);
/// The short way round.
Tween LocalRotation(Transform& target, const Quat& to, float duration);
Tween Scale(Transform& target, const Vec3& to, float duration);
Tween Scale(Transform& target, float to, float duration);
/// By `strength` on every axis.
Tween PunchScale(Transform& target, float strength, float duration, int vibrato = 1, float elasticity = 1.0f);

/// `snapping` rounds to whole units on the way.
Tween AnchoredPosition(CanvasRect& target, Vec2 to, float duration, bool snapping = false);
/// These two leave the other axis to whoever else moves it.
Tween AnchoredX(CanvasRect& target, float to, float duration, bool snapping = false);
Tween AnchoredY(CanvasRect& target, float to, float duration, bool snapping = false);

Tween Fade(FadeGroup& target, float to, float duration);
/// The alpha of an image's or a label's colour.
Tween Fade(Visual& target, float to, float duration);
Tween Tint(Visual& target, const Color& to, float duration);
Tween Fill(CanvasImage& target, float to, float duration);

} // namespace tweens
} // namespace tolvane
