#pragma once

#include <string>

namespace tolvane::CountryInfo {

/// The device's country as an upper-case two-letter code; empty when it is unknown. Neither throws.
std::string GetCountry();
std::string GetCountryAndroid();

} // namespace tolvane::CountryInfo
