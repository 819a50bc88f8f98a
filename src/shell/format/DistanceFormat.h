#pragma once

#include <string>

/// Kilometres as every screen shows them, whatever the device's language. Callers append the unit.
namespace tolvane::DistanceFormat {

/// "1,234.50"
std::string Km(float km);
/// "10,000"
std::string KmTarget(int km);

} // namespace tolvane::DistanceFormat
