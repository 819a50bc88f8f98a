#pragma once

#include "engine/render/Image.h"

namespace tolvane {

struct CityPlan;

/// The city as a street map: north up, `city::MapSize` metres square around the origin. It is dark, so that the
/// HUD's icons stand out on it.
Image PaintMinimap(const CityPlan& plan);

} // namespace tolvane
