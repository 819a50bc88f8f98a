/*
 * Answers the game's questions about its machine on a desktop, from the Settings it was built
 * with, the process environment and sysconf. Requests that a desktop can't carry out leave a trace
 * in members that the accessors show, such as the count of haptic pulses. The native bridge is
 * built from the same settings and knows only the country.
 */
#include "services/device/LocalDevice.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace tolvane {
namespace {

struct LocaleLanguage {
    std::string_view prefix;
    std::string_view language;
};

// The first match counts, so a language's regional variants stand before it.
constexpr LocaleLanguage Languages[] = {
    {"af", "Afrikaans"},
    {"ar", "Arabic"},
    {"be", "Belarusian"},
    {"bg", "Bulgarian"},
    {"bs", "SerboCroatian"},
    {"ca", "Catalan"},
    {"cs", "Czech"},
    {"da", "Danish"},
    {"de", "German"},
    {"el", "Greek"},
    {"en", "English"},
    {"es", "Spanish"},
    {"et", "Estonian"},
    {"eu", "Basque"},
    {"fi", "Finnish"},
    {"fo", "Faroese"},
    {"fr", "French"},
    {"he", "Hebrew"},
    {"hi", "Hindi"},
    {"hr", "SerboCroatian"},
    {"hu", "Hungarian"},
    {"id", "Indonesian"},
    {"is", "Icelandic"},
    {"it", "Italian"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"lt", "Lithuanian"},
    {"lv", "Latvian"},
    {"nb", "Norwegian"},
    {"nl", "Dutch"},
    {"nn", "Norwegian"},
    {"no", "Norwegian"},
    {"pl", "Polish"},
    {"pt", "Portuguese"},
    {"ro", "Romanian"},
    {"ru", "Russian"},
    {"sk", "Slovak"},
    {"sl", "Slovenian"},
    {"sr", "SerboCroatian"},
    {"sv", "Swedish"},
    {"th", "Thai"},
    {"tr", "Turkish"},
    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
    {"zh_CN", "ChineseSimplified"},
    {"zh_SG", "ChineseSimplified"},
    {"zh_HK", "ChineseTraditional"},
    {"zh_TW", "ChineseTraditional"},
    {"zh", "Chinese"},
};

} // namespace

LocalDevice::LocalDevice() : LocalDevice(Settings{}) {}

// `_bridge` reads the country from `_settings`, not from the moved parameter, so `_settings` must
// stay declared before it.
LocalDevice::LocalDevice(Settings settings) : _settings(std::move(settings)), _bridge(_settings.country) {}

std::string LocalDevice::LanguageOfLocale(std::string_view locale) {
    // "zh_TW.UTF-8" gives "zh_TW" and "zh"; the row "zh_TW" stands before "zh" and wins.
    // "de_DE@euro" has no row for its region and is found as "de". Whole codes are compared, so
    // "fil_PH" doesn't pass for "fi", and "C" ends as "Unknown".
    const std::string_view withRegion = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view alone = withRegion.substr(0, withRegion.find('_'));
    const auto* found = std::ranges::find_if(
        Languages, [&](const LocaleLanguage& row) { return row.prefix == withRegion || row.prefix == alone; });
    return std::string(found == std::end(Languages) ? "Unknown" : found->language);
}

int LocalDevice::MemoryMegabytes() const {
    // The product is formed before the shift, which turns bytes into mebibytes: 2,097,152 pages of
    // 4,096 bytes give 8192.
    return static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) >> 20);
}

std::string LocalDevice::Language() const {
    // The POSIX order of precedence. An empty variable counts as unset, but the first one with
    // text decides: LC_ALL=C gives "Unknown" even when LANG names a language.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* locale = std::getenv(variable); locale && *locale) {
            return LanguageOfLocale(locale);
        }
    }
    return "Unknown";
}

std::string LocalDevice::ClipboardText() const {
    // Reading and writing each check their own function, so the two must be set together for a
    // written text to be read back.
    return _settings.readClipboard ? _settings.readClipboard() : _clipboard;
}

void LocalDevice::SetClipboardText(const std::string& text) {
    if (_settings.writeClipboard) {
        _settings.writeClipboard(text);
    } else {
        _clipboard = text;
    }
}

void LocalDevice::PlayHaptic(HapticPreset) {
    if (_hapticsEnabled) {
        ++_hapticsPlayed;
    }
}

} // namespace tolvane
