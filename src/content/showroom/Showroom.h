#pragma once

#include "engine/core/Ref.h"

namespace tolvane {

class SceneObject;

/// The hall that cars are shown in. Its floor is solid and lies at y = 0, and a camera may go 9 m from the middle.
struct Showroom {
    Ref<SceneObject> root;
    Ref<SceneObject> turntable;
    /// On the turntable, in the middle of the hall and facing +Z: the parent of the car on show.
    Ref<SceneObject> carSpot;
};

/// Adds the hall to the scene, with its light.
Showroom BuildShowroom();

} // namespace tolvane
