#pragma once

#include "engine/math/Bounds.h"

namespace tolvane {

class Transform;

namespace Vexo_GetBounds {

/// The world box around the meshes on and below an object. Without any it is the object's own position.
Bounds GetBounds(const Transform& transform);
Vec3 GetBoundsCenter(const Transform& transform);
/// The box around the same meshes in the object's own frame, whatever its pose. Without any it is its origin.
Bounds GetLocalBounds(const Transform& transform);
/// The largest of the three half-extents.
float MaxBoundsExtent(const Transform& transform);

} // namespace Vexo_GetBounds

} // namespace tolvane
