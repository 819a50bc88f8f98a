/*
 * Compares a country code with the fixed list, ignoring case, and shows a popup with a quit
 * button. The halt is a wait whose condition never comes true, so the boot that awaits it stays
 * suspended.
 */
#include "shell/boot/CountryRestrictionGate.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "foundation/helpers/ApplicationHelpers.h"
#include "shell/native/CountryInfo.h"
#include "ui/runtime/PopupBuilder.h"
#include "ui/runtime/RuntimeUI.h"

#include <algorithm>

namespace tolvane::CountryRestrictionGate {
namespace {

constexpr float QuitDelaySeconds = 0.2f;

Task<> QuitAsync() {
    co_await DelayUnscaled(QuitDelaySeconds);
    TolvaneHelpers::Other::Quit();
}

} // namespace

std::string ResolveCountryCode() {
    return CountryInfo::GetCountry();
}

bool IsRestricted(std::string_view countryCode) {
    return std::ranges::any_of(RestrictedCountryCodes,
                               [=](std::string_view code) { return strings::EqualsIgnoreCase(code, countryCode); });
}

Task<> ShowBlockedPopupAndHaltAsync(std::string countryCode) {
    Log::Warning("[CountryRestrictionGate] Country '{}' is restricted. Halting boot.", countryCode);
    // GameInitializer asks this gate before RunBootstrapAsync has set up the runtime UI, so the
    // popup has to see to that itself.
    RuntimeUI::Init();
    PopupBuilder popup = PopupBuilder::Build(BlockedTitle, BlockedBody, false);
    popup.AddActionButton(QuitButtonText, Quit);
    if (!popup.Show()) {
        Log::Error("[CountryRestrictionGate] Blocked popup could not be shown; quitting directly.");
        Quit();
        co_return;
    }
    co_await WaitUntil([] { return false; });
}

void Quit() {
    // Not awaited, so that a plain button handler can start it; the delay runs on unscaled time
    // and passes even in a paused game.
    QuitAsync().Forget();
}

} // namespace tolvane::CountryRestrictionGate
