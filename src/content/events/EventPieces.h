#pragma once

#include <memory>

namespace tolvane {

class ObjectTemplate;

/// The pieces that event levels are laid out with, made by code in the city's colours. Each template's root carries a
/// `LevelObject`; the finish, the checkpoints and the obstacles have a trigger on it, the ramp a solid deck. Lengths in
/// metres; a piece faces +Z, the way the car drives through it.
namespace EventPieces {

inline constexpr float GateWidth = 14.0f;  // between the posts of the start gate and the finish arch
inline constexpr float RampLength = 11.0f; // along the deck
inline constexpr float RampHeight = 2.4f;  // at the lip
inline constexpr float RampWidth = 7.0f;
inline constexpr float BarrierWidth = 3.0f;     // a barrier block
inline constexpr float CheckpointWidth = 30.0f; // of a checkpoint's trigger, across an avenue and its pavements

std::shared_ptr<ObjectTemplate> StartGate();  // role Start: where the car is put
std::shared_ptr<ObjectTemplate> FinishArch(); // role Finish
std::shared_ptr<ObjectTemplate> Checkpoint(); // role Checkpoint: a ring over the way, passed in order
std::shared_ptr<ObjectTemplate> Cone();       // role Obstacle
std::shared_ptr<ObjectTemplate> Barrier();    // role Obstacle
std::shared_ptr<ObjectTemplate> Ramp();       // a prop that throws the car

/// The palette asset "EventObjectContainer", of the pieces above.
void Register();

} // namespace EventPieces
} // namespace tolvane
