#pragma once

namespace tolvane {

struct CarParts;
struct CarSpec;
class Vexo_CarControllerV4;

/// Gives a car that is being built, once it is tuned and dressed, its engine's voice, a `Vexo_Exhaust` at each tailpipe
/// and its `Vexo_Light` lamps. What all cars share is in `VehicleEffects`.
void AddCarEffects(Vexo_CarControllerV4& car, const CarSpec& spec, const CarParts& parts);

} // namespace tolvane
