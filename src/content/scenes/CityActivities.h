#pragma once

namespace tolvane {

/// The micro goals of free driving, from the goal table.
void AddMicroGoals();
/// A destructible prop on each of the plan's prop places.
void AddDestructibleProps();
/// The watch-and-earn zones on the minimap, held to its rim when they are out of its view.
void AddWatchZoneMarkers();

} // namespace tolvane
