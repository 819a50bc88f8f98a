#pragma once

#include "engine/scene/SceneObject.h"

#include <array>
#include <vector>

namespace tolvane {

class Animator;
class MeshRenderer;

/// Which clips a figure's animator plays.
enum class CharacterRole {
    Walker, // idle, walk and run by "Speed", a jump or fall while "Grounded" is false
    Driver, // seated, with room for IK to put hands and feet on the controls
};

/// What `BuildCharacterFigure` has made, for the controllers to be wired to. Pairs are left, then right.
struct CharacterFigure {
    struct Limb {
        Ref<Transform> upper;
        Ref<Transform> lower;
        Ref<Transform> end;
    };

    Ref<SceneObject> root;
    Ref<Animator> animator;
    Ref<Transform> hips;
    Ref<Transform> head;
    std::array<Limb, 2> arms;
    std::array<Limb, 2> legs;
    std::vector<Ref<MeshRenderer>> headRenderers;
    std::vector<Ref<MeshRenderer>> renderers;
};

/// Heights of the figure standing, its feet at the origin, in metres.
namespace figure {
inline constexpr float HipsHeight = 0.98f;
inline constexpr float EyeHeight = 1.72f;
inline constexpr float Height = 1.86f;
} // namespace figure

/// A person in a jacket and jeans, skinned to a skeleton of named bones below `parent`, standing on the parent's
/// origin and facing its +z. `scale` sizes all of it.
CharacterFigure BuildCharacterFigure(SceneObject& parent, CharacterRole role, float scale = 1.0f);

} // namespace tolvane
