#pragma once

#include "foundation/logging/InfoLogger.h"
#include "monetization/ads/IAdService.h"
#include "monetization/ads/MediationAdHandlers.h"
#include "monetization/ads/MediationBannerController.h"

namespace tolvane {

class IAdGatingService;

/// The ad service over the ad network: it owns the three full-screen handlers and the banners, applies the gating, and
/// tells an online session when an ad may hold the game still. A failed start is not tried again.
class MediationAdService final : public IAdService {
public:
    static constexpr float FullscreenGraceSeconds = 1.0f;

    /// Without gating, ads come without frequency rules. Both must outlive this.
    MediationAdService(const IAdConfigProvider& configProvider, IAdGatingService* gatingService);
    ~MediationAdService() override;
    void Dispose();

    bool IsInitialized() const override { return _isInitialized; }
    bool IsInitializing() const override { return _isInitializing; }
    bool IsShowingFullscreenAd() const override { return _fullscreenActiveCount > 0; }
    void Initialize(bool hasTrackingConsent) override;

    Task<bool> ShowRewardedAdAsync(std::string placement, std::string parameter = {}) override;
    Task<bool> ShowInterstitialAdAsync(std::string placement, bool forceShow = false) override;
    bool IsInterstitialReady() const override;
    bool IsAppOpenReady() const override;
    Task<bool> ShowAppOpenAdAsync(std::string placement, bool forceShow = false) override;

    void ShowBanner(BannerPlacement placement) override { _bannerController.ShowBanner(placement); }
    void HideBanner(BannerPlacement placement) override { _bannerController.HideBanner(placement); }
    void DestroyBanner(BannerPlacement placement) override { _bannerController.DestroyBanner(placement); }
    void SetUserId(std::string_view userId) override;

private:
    std::array<AdHandler*, 3> Handlers();
    void OnSdkInitialized(bool success);
    void ApplyAdKillSwitch(bool adsDisabled);
    Task<bool> ShowCountedAsync(AdHandler& handler, std::string placement);
    void MarkFullscreenShowStart();
    Task<> MarkFullscreenShowEnd();
    Task<> FollowScreenAsync();

    InfoLogger _logger{"MediationAdService", "yellow"};
    MediationRewardedAdHandler _rewardedAdHandler;
    MediationInterstitialAdHandler _interstitialAdHandler;
    MediationAppOpenAdHandler _appOpenAdHandler;
    MediationBannerController _bannerController;
    IAdGatingService* _gatingService;
    CancellationSource _lifetime;
    int _fullscreenActiveCount = 0;
    bool _isInitialized = false;
    bool _isInitializing = false;
};

} // namespace tolvane
