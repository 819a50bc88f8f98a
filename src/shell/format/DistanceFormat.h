#pragma once

#include "engine/core/Format.h"

/// Kilometres as every screen shows them. Callers append the unit.
namespace tolvane::DistanceFormat {

/// "1,234.50". A double, so that every whole kilometre an int holds is shown as it is.
inline std::string Km(double km) {
    return Format::Grouped(km, 2);
}

/// "10,000"
inline std::string KmTarget(int km) {
    return Format::Grouped(km);
}

} // namespace tolvane::DistanceFormat
