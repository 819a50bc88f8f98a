#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "monetization/ads/AdInfo.h"

namespace tolvane {

class InfoLogger;

/// One full-screen ad unit: it keeps an ad loaded, retrying with a back-off, and shows it as one operation that blocks
/// input until the ad ends. It knows nothing of the network; a subclass feeds it the network's callbacks.
class AdHandler {
public:
    static constexpr float ShowWatchdogSeconds = 300.0f;

    AdHandler(std::string adUnitId, InfoLogger& logger);
    virtual ~AdHandler();
    AdHandler(const AdHandler&) = delete;
    AdHandler& operator=(const AdHandler&) = delete;

    /// Once, after the network has started.
    void Initialize();
    void LoadAd();
    void SetLoadingSuspended(bool suspended);
    virtual bool IsAdReady() const = 0;

    /// True for the format's success. False at once, leaving that one alone, while another show is pending.
    Task<bool> ShowAdAsync(const std::string& placement);
    /// Kept, and sent nowhere.
    virtual void SetRewardParameter(std::string_view parameter) { _additionalAdParameter = parameter; }

    Event<const AdInfo&> OnAdShownEvent;
    Event<const AdInfo&> OnAdRevenuePaidEvent;

protected:
    virtual float RetryDelay() const;
    virtual void OnInitialize() = 0;
    virtual void OnLoadAd() = 0;
    virtual void ReloadAd();
    /// Starts the show; CompleteAd ends it, now or later.
    virtual void OnShowAd(const std::string& placement) = 0;
    virtual bool RaiseShownOnHidden() const { return true; }

    virtual void OnAdHidden(const AdInfo& adInfo, bool success);
    virtual void OnAdRevenuePaid(const AdInfo& adInfo);
    virtual void OnAdLoaded(const AdInfo& adInfo);
    virtual void OnAdLoadFailed(const ErrorInfo& errorInfo);
    virtual void OnAdDisplayFailed(const ErrorInfo& errorInfo, const AdInfo& adInfo);

    /// Only the first completion of a show counts.
    void CompleteAd(bool success);

    const std::string AdUnitId;
    int RetryAttempt = 0;
    bool IsLoading = false;

private:
    static constexpr int MaxRetryAttempts = 6; // caps the back-off's exponent, not the retries

    Task<> RetryAsync();
    Task<> WatchdogAsync(CancellationToken token);
    void ReleaseScreenBlock();

    InfoLogger& _logger;
    std::string _handlerName;
    std::string _additionalAdParameter;
    std::optional<TaskSource<bool>> _pendingShow;
    CancellationSource _watchdog;
    CancellationSource _lifetime;
    int _screenBlockCount = 0;
    bool _loadingSuspended = false;
};

} // namespace tolvane
