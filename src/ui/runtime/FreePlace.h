#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"

#include <functional>
#include <span>
#include <vector>

namespace tolvane {

class CanvasRect;
class SceneObject;

/// For what passes over the screens (a toast, a countdown): the place, of a few it may stand in, where it hides none of
/// what the player reads or presses, or else the least of it. Places are offsets in the canvas units of the moved
/// part's parent.
namespace FreePlace {

/// Where each marker lies from `home`. All of them hang from one parent, from any edges; their pivots are compared.
std::vector<Vec2> OffsetsFrom(const CanvasRect& home, std::span<const Ref<CanvasRect>> markers);

/// `box` where it stands now moved by `offset`, in pixels; `rect` is what the box is of, for its scale.
Rect Moved(const Rect& box, const CanvasRect& rect, Vec2 offset);

/// `current` when `boxAt` hides nothing there and stays on the screen, or else no offset, or else the first of
/// `offsets` where that holds, or else the place where it does the least of either. What lies in the branches of
/// `mayHide` doesn't count.
Vec2 Choose(Vec2 current, std::span<const Vec2> offsets, const std::function<Rect(Vec2 offset)>& boxAt,
            std::span<const SceneObject* const> mayHide);

} // namespace FreePlace
} // namespace tolvane
