#pragma once

#include <string_view>

namespace tolvane::ButtonInterstitial {

/// Starts an interstitial when the policy allows one, and returns at once: the ad covers whatever the button leads to.
void TryShow(std::string_view buttonId, std::string_view placement);
/// With the usual placement, "btn_" and the id.
void TryShow(std::string_view buttonId);

} // namespace tolvane::ButtonInterstitial
