#pragma once

#include "engine/async/Task.h"

#include <array>
#include <string>
#include <string_view>

/// Stops the boot for good where the game is not offered.
namespace tolvane::CountryRestrictionGate {

inline constexpr std::array<std::string_view, 1> RestrictedCountryCodes = {"CN"};
inline constexpr const char* BlockedTitle = "Not Available";
inline constexpr const char* BlockedBody = "This app is not available in your country.";
inline constexpr const char* QuitButtonText = "Quit";
inline constexpr const char* BlockedLoadingDescription = BlockedBody;

/// Empty when unknown.
std::string ResolveCountryCode();
/// An unknown country never is.
bool IsRestricted(std::string_view countryCode);
/// Never ends while the popup stands. When that can't be shown, it has the game quit and ends.
Task<> ShowBlockedPopupAndHaltAsync(std::string countryCode);
/// A moment later, so that the button's press is seen.
void Quit();

} // namespace tolvane::CountryRestrictionGate
