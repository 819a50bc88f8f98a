#pragma once

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace tolvane {

class FadeGroup;
class SceneObject;
class Transform;

/// The entrances and feedback bumps of the game's screens, one call each, so that they all look and behave alike.
///
/// Every call first kills what runs on the same target, so that calls never stack; each animation dies when its object
/// is switched off; and however it ends, its target is left at rest: full alpha, rest position, scale 1. They run on
/// game time.
namespace UIFx {

/// Activates the panel and has it fade in while it slides back from `offset` (canvas units) to where it stands.
void FadeSlideIn(SceneObject* panel, Vec2 offset, float duration, float delay = 0.0f);
/// Swells from `fromScale` to 1, with a slight overshoot.
void PopIn(Transform* target, float delay, float duration, float fromScale);
/// Pushes the scale out by `strength` and lets it spring back within `duration`.
void Punch(Transform* target, float strength, float duration);
/// Breathes between 1 and `peakScale` until the returned tween is killed. Empty without a target.
Tween Pulse(Transform* target, float peakScale, float halfDuration);
/// The object's group, added when it has none; null without an object.
FadeGroup* EnsureCanvasGroup(SceneObject* object);

} // namespace UIFx
} // namespace tolvane
