#pragma once

#include "vehicles/behaviours/VehicleBehaviourBase.h"

namespace tolvane {

class RigidBody;
class Vexo_CarControllerV4;

/// The odometer of the player's car. While the player drives it, the distance covered is counted as pending kilometres
/// and shown to the distance milestones in every step; whole kilometres go into the save when a milestone is reached,
/// when the odometer is switched off, and when the game pauses or quits. The part of a kilometre that is left then is
/// saved too, and the next drive goes on from it, in this run or a later one. Counts only in the city, and nothing
/// while the car is parked, on a countdown or driven by someone else.
class VehicleKmTracker final : public VehicleBehaviourBase {
public:
    static constexpr float MetersToKilometers = 0.001f;

    Ref<RigidBody> body;
    Ref<Vexo_CarControllerV4> controller; // without one, everything is counted

    float PendingKm() const { return _pendingKm; }
    /// Saves the pending whole kilometres, keeping the fraction; false when there was not one whole kilometre.
    bool CommitDistance();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

    bool IsDriven() const;
    /// Takes over the part of a kilometre that the save holds.
    void TakeRemainder();
    /// Saves whole kilometres and leaves the rest in the save; nothing is pending afterwards.
    void Park();

    float _pendingKm = 0.0f;
    bool _parked = true; // the save may hold a remainder that this odometer has not taken over
};

} // namespace tolvane
