#pragma once

#include "monetization/ads/IAdConfigProvider.h"
#include "monetization/ads/IAdGatingService.h"

#include <limits>

namespace tolvane {

/// The cool-down and the session's count live in memory; the day's count is stored, and starts anew at midnight UTC.
class AdGatingService final : public IAdGatingService {
public:
    explicit AdGatingService(const IAdConfigProvider& configProvider) : _configProvider(configProvider) {}

    bool CanShowInterstitial() const override { return CanShowAppOpen() && CanShowCommercialBreak(); }
    bool CanShowAppOpen() const override;
    bool CanShowCommercialBreak() const override;
    void ArmSharedCooldown() override;
    void NoteInterstitialShown() override;

    bool CommercialBreakEnabled() const override { return Policy().CommercialBreakEnabled(); }
    int CommercialBreakIntervalSec() const override { return Policy().CommercialBreakIntervalSec(); }
    bool MilestoneCloseInterEnabled() const override { return Policy().MilestoneCloseInter(); }
    /// The same for every button: the policy's whitelist is not consulted.
    bool IsButtonInterAllowed(std::string_view) const override {
        return Policy().ButtonInterEnabled() && CanShowInterstitial();
    }
    int RemainingSessionInterstitials() const override;

private:
    const AdConfig& Policy() const { return _configProvider.Current(); }

    const IAdConfigProvider& _configProvider;
    int _sessionInterstitials = 0;
    double _lastFullscreenRealtime = -std::numeric_limits<double>::infinity();
};

} // namespace tolvane
