#pragma once

namespace tolvane {

/// Makes the game's one UI manager with every screen, overlay and popup, of the garage and of the city alike. It
/// outlives scene switches, and opens on the loading screen.
void BuildGameUi();

} // namespace tolvane
