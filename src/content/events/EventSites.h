#pragma once

namespace tolvane {

/// The event areas of the city, each glowing on the ground under a sign, the `EventManager` and the camera rig of the
/// countdown. Into the scene that is being built.
void AddEventSites();

} // namespace tolvane
