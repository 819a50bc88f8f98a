#pragma once

namespace tolvane {

/// The city's `MinimapManager`, and the markers of the places worth driving to and of north.
void AddCityMinimap();

} // namespace tolvane
