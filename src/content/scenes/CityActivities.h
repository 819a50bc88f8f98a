#pragma once

namespace tolvane {

/// The micro goals of free driving, from the goal table.
void AddMicroGoals();
/// A destructible prop on each of the plan's prop places.
void AddDestructibleProps();

} // namespace tolvane
