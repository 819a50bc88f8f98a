#pragma once

#include "engine/render/Image.h"

namespace tolvane {

enum class TimeOfDay { Sunset, Night };

/// The loading screen's poster, 16:9: a coupe on the bay bridge with the skyline behind it.
/// The upper left and the bottom are kept calm for the title and the bar.
Image PaintLoadingPoster(TimeOfDay time);

} // namespace tolvane
