#pragma once

#include "engine/math/Rect.h"

#include <string_view>
#include <vector>

/// A sign writer's alphabet of straight strokes: capitals, and the digits of the runway.
namespace tolvane::lettering {

struct Stroke {
    Vec2 from;
    Vec2 to;
};

/// The centre lines of a text, as tall as the box and centred in it; it is condensed when the box is too narrow.
std::vector<Stroke> Layout(std::string_view text, const Rect& box);

} // namespace tolvane::lettering
