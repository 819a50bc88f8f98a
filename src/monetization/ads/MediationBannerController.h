#pragma once

#include "monetization/ads/BannerPlacement.h"

#include <map>
#include <string>
#include <vector>

namespace tolvane {

class IAdConfigProvider;

/// Turns placements into the network's views. There is one banner and one rectangle, each made at its first use and
/// moved from placement to placement.
class MediationBannerController {
public:
    static constexpr float MrecWidthDp = 300.0f;
    static constexpr float MrecHeightDp = 250.0f;

    explicit MediationBannerController(const IAdConfigProvider& configProvider) : _configProvider(configProvider) {}

    /// Starts reporting revenue.
    void Initialize();
    /// Does nothing for a placement that the policy has switched off.
    void ShowBanner(BannerPlacement placement);
    /// Hides the placement's view, whichever placement it shows by now.
    void HideBanner(BannerPlacement placement);
    void DestroyBanner(BannerPlacement placement);
    /// While suppressed there are no views; what is asked for meanwhile is shown afterwards.
    void SetSuppressed(bool suppressed);
    /// Puts the rectangle back where its placement says on the screen as it is now. A window, unlike a phone's
    /// screen, can change its size while a rectangle shows, and one placed from an edge would stay where it was.
    void FollowScreen();
    void DestroyAll();

private:
    void DestroyViews();

    const IAdConfigProvider& _configProvider;
    std::map<std::string, BannerPlacement> _views; // by ad unit
    std::vector<BannerPlacement> _pendingWhileSuppressed;
    bool _isSuppressed = false;
};

} // namespace tolvane
