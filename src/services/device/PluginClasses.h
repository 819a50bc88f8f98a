#pragma once

#include <string_view>

/// The native classes that the game calls through the NativeBridge. Every platform answers to these names.
namespace tolvane::PluginClasses {

inline constexpr std::string_view CountryInfo = "rur.ozurozovadad.countryinfo.CountryInfo";
inline constexpr std::string_view AppShortcuts = "rur.ozurozovadad.nativeplugins.AppShortcuts";
inline constexpr std::string_view NativeDeepLink = "rur.ozurozovadad.nativeplugins.NativeDeepLink";
inline constexpr std::string_view PlayGamesManager =
    "rur.ozurozovadad.nativeplugins.googleplaygamesmanager.GooglePlayGamesManager";
inline constexpr std::string_view SecureSettings = "android.provider.Settings$Secure";

} // namespace tolvane::PluginClasses
