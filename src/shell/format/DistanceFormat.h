#pragma once

#include "engine/core/Format.h"

#include <cmath>
#include <cstdint>

/// Kilometres as every screen shows them. Callers append the unit.
namespace tolvane::DistanceFormat {

/// The hundredths of a kilometre that a distance is shown as, halves to even: every screen rounds alike, so that the
/// HUD, the pause card and the garage never show one distance two ways. An int64, since the largest distances have
/// more hundredths than an int holds.
inline std::int64_t Hundredths(double km) {
    return static_cast<std::int64_t>(std::nearbyint(km * 100.0));
}

/// "1,234.50", rounded as `Hundredths`. A double, so that every whole kilometre an int holds is shown as it is.
inline std::string Km(double km) {
    return Format::Grouped(static_cast<double>(Hundredths(km)) / 100.0, 2);
}

/// "10,000"
inline std::string KmTarget(int km) {
    return Format::Grouped(km);
}

} // namespace tolvane::DistanceFormat
