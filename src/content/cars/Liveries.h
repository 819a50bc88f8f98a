#pragma once

#include "garage/customization/VehicleCustomizationCatalog.h"

#include <vector>

namespace tolvane {

/// The painted liveries, on the paint's livery coordinates: u from the tail to the nose, v from the sills over the
/// shoulder (about 0.55) to the centre line (1). Where they are clear the body colour shows.
std::vector<LiveryPreset> PaintLiveries();
/// The plate designs: long boards first, then short ones. They are dark, so that the stock white lettering reads.
std::vector<PlatePreset> PaintPlates();
/// A face-on picture of each stock rim, in `RimDesigns` order.
std::vector<SpritePtr> PaintRimIcons();

} // namespace tolvane
