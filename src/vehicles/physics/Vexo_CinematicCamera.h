#pragma once

#include "engine/math/Math.h"
#include "vehicles/physics/Vexo_Singleton.h"

namespace tolvane {

/// Circles the player's car slowly. The rig rides on its pivot.
class Vexo_CinematicCamera final : public Vexo_Singleton<Vexo_CinematicCamera> {
public:
    Ref<SceneObject> pivot; // made at creation when it is not set
    Vec3 targetPosition;    // the centre of the circle
    float targetFOV = 60.0f;

    /// Moves to this moment's place on the circle.
    void Follow(const Vexo_CarControllerV4& car);

private:
    void OnCreate() override;
    void OnLateFrame() override;
};

} // namespace tolvane
