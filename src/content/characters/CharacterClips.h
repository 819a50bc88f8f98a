#pragma once

#include "engine/animation/AnimationClip.h"

#include <memory>

namespace tolvane {

/// The motions of the figure's skeleton, made once and shared. Bones are those of `BuildCharacterFigure`; the left side
/// is -x. Every bone stands unrotated in the rest pose, so a key is the bend itself.
namespace CharacterClips {

std::shared_ptr<const AnimationClip> Idle();
/// About 1.4 m/s.
std::shared_ptr<const AnimationClip> Walk();
/// About 4.5 m/s.
std::shared_ptr<const AnimationClip> Run();
/// Knees drawn up, arms out: a jump or a fall.
std::shared_ptr<const AnimationClip> Air();
/// Sitting at a wheel, before IK reaches for it.
std::shared_ptr<const AnimationClip> Seated();

inline constexpr float WalkSpeed = 1.4f; // m/s at which Walk plays alone, its feet keeping to the ground
inline constexpr float RunSpeed = 4.5f;

} // namespace CharacterClips
} // namespace tolvane
