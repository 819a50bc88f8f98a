#pragma once

/// The levels of the time trials and jump challenges, as the settings asset "EventLevelContainer": `assets/events/
/// levels.json` names each level's course or strip in the city's plan and its reward and time, and the pieces are laid
/// along it. Time trials follow roads, so they want the traffic off; jump challenges keep to open strips.
namespace tolvane::EventLevels {

/// Registers the level and piece palettes.
void Register();

} // namespace tolvane::EventLevels
