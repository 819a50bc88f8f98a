#pragma once

#include "vehicles/physics/Vexo_Singleton.h"

namespace tolvane {

/// A spectator's place beside the road: it zooms after the player's car, and moves ahead when the car is too far off.
class Vexo_FixedCamera final : public Vexo_Singleton<Vexo_FixedCamera> {
public:
    float maxDistance = 50.0f; // m
    float minimumFOV = 20.0f;
    float maximumFOV = 60.0f;
    bool canTrackNow = false;
    float distance = 0.0f; // m to the car

    /// Picks a new place ahead of the car, on the near side of whatever stands in the way.
    void ChangePosition(Vexo_CarControllerV4& car);

private:
    void OnLateFrame() override;
};

} // namespace tolvane
