#pragma once

#include "engine/core/Event.h"

#include <optional>
#include <string_view>

namespace tolvane {

/// A stored "no ads at all" flag. While it is on nothing loads, banners are held back, and every show succeeds at once
/// without an ad. It always reads off unless a build sets IsSupported.
class AdKillSwitch {
public:
    static constexpr std::string_view PrefKey = "ForceDisableAds";

    static inline GameStatic<bool> IsSupported;
    static inline StaticEvent<bool> Changed;

    static bool IsEnabled();
    static void SetEnabled(bool enabled);

private:
    static inline GameStatic<std::optional<bool>> _cached;
};

} // namespace tolvane
