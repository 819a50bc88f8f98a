#pragma once

#include "engine/math/Math.h"

namespace tolvane {

class SceneObject;
class Transform;

/// The entrances and bumps of the garage's screens. Each first ends whatever ran on the same target, dies when the
/// target's object is switched off, and leaves the target at rest however it ends: full alpha, rest place, scale 1.
namespace MenuMotion {

/// Activates the panel, moves it by `offset` and fades it in while it slides back to where it was.
void FadeSlideIn(SceneObject& panel, Vec2 offset, float duration, float delay);
/// Swells from `fromScale` to 1, with a slight overshoot.
void PopIn(Transform& target, float delay, float duration, float fromScale);
/// One springy bump of the scale.
void Punch(Transform& target, float strength, float duration);

} // namespace MenuMotion

} // namespace tolvane
