#pragma once

/// The vehicle package as the game calls it.
namespace tolvane::Vexo {

/// Selects a handling preset for every car, at once. An index that names none leaves the cars as they are.
void SetBehavior(int behaviorIndex);

/// Removes the tyre marks from every kind of ground, or from one.
void CleanSkidmarks();
void CleanSkidmarks(int groundIndex);

} // namespace tolvane::Vexo
