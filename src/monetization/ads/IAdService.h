#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "foundation/scopes/IService.h"
#include "monetization/ads/BannerPlacement.h"

#include <string>
#include <string_view>

namespace tolvane {

struct AdInfo;

/// The game's one entry to advertising. A show never throws for an ordinary failure, it answers false; and it blocks
/// input from its start to its result.
class IAdService : public IService {
public:
    virtual bool IsInitialized() const = 0;
    virtual bool IsInitializing() const = 0;
    /// From the start of a rewarded or interstitial show until a second after its end.
    virtual bool IsShowingFullscreenAd() const = 0;
    virtual void Initialize(bool hasTrackingConsent) = 0;

    /// True only when the reward was granted.
    virtual Task<bool> ShowRewardedAdAsync(std::string placement, std::string parameter = {}) = 0;
    /// True when it was shown and closed. A forced one skips the gating, but still counts.
    virtual Task<bool> ShowInterstitialAdAsync(std::string placement, bool forceShow = false) = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsAppOpenReady() const = 0;
    virtual Task<bool> ShowAppOpenAdAsync(std::string placement, bool forceShow = false) = 0;

    virtual void ShowBanner(BannerPlacement placement) = 0;
    virtual void HideBanner(BannerPlacement placement) = 0;
    virtual void DestroyBanner(BannerPlacement placement) = 0;
    virtual void SetUserId(std::string_view userId) = 0;

    Event<const AdInfo&> OnAdRevenuePaid;
    Event<const AdInfo&> OnAdShown;
    Event<> OnInitialized;
};

// For screens, which go on without ads when there is no service.

/// What a flow that started a rewarded ad tells the player when the reward was not granted.
inline constexpr std::string_view RewardedAdNotCompletedToast = "Rewarded ad was not completed";

/// True only when the reward was granted. A missing service or an error counts as not granted, so it never throws.
Task<bool> WatchRewardedAdAsync(std::string placement);
void SetBannerShown(BannerPlacement placement, bool shown);

} // namespace tolvane
