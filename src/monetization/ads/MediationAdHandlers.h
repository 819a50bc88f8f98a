#pragma once

#include "monetization/ads/AdHandler.h"
#include "services/ads/AdNetwork.h"

namespace tolvane {

/// Binds a handler to one format of the ad network, and reports that format's life to analytics.
class MediationAdHandler : public AdHandler {
public:
    ~MediationAdHandler() override;

    bool IsAdReady() const override;

protected:
    MediationAdHandler(AdFormat format, std::string_view formatText, const std::string& adUnitId, InfoLogger& logger)
        : AdHandler(adUnitId, logger), _format(format), _formatText(formatText) {}

    virtual void HandleHidden(const std::string& adUnitId, const AdRecord& record);
    virtual void HandleRewardReceived(const std::string&, const AdRecord&) {}
    virtual void HandleDisplayed(const std::string& adUnitId, const AdRecord& record);

    AdInfo Wrap(const AdRecord& record, AdType type = AdType::Unknown) const;
    static void ReportStatus(std::string_view status, const std::string& adUnitId, const AdRecord& record);

private:
    void OnInitialize() override;
    void OnLoadAd() override;
    void OnShowAd(const std::string& placement) override;

    void HandleRevenuePaid(const std::string& adUnitId, const AdRecord& record);
    void HandleLoaded(const std::string& adUnitId, const AdRecord& record);
    void HandleLoadFailed(const std::string& adUnitId, const AdError& error);
    void HandleDisplayFailed(const std::string& adUnitId, const AdError& error, const AdRecord& record);

    AdFormat _format;
    std::string_view _formatText;
};

/// Succeeds with the reward. A close that comes first fails the show, and a reward after it changes nothing.
class MediationRewardedAdHandler final : public MediationAdHandler {
public:
    MediationRewardedAdHandler(const std::string& adUnitId, InfoLogger& logger)
        : MediationAdHandler(AdFormat::Rewarded, "rewarded", adUnitId, logger) {}

private:
    bool RaiseShownOnHidden() const override { return false; }
    void HandleHidden(const std::string& adUnitId, const AdRecord& record) override;
    void HandleRewardReceived(const std::string& adUnitId, const AdRecord& record) override;
};

/// Succeeds when it is closed.
class MediationInterstitialAdHandler final : public MediationAdHandler {
public:
    MediationInterstitialAdHandler(const std::string& adUnitId, InfoLogger& logger)
        : MediationAdHandler(AdFormat::Interstitial, "interstitial", adUnitId, logger) {}
};

/// Succeeds when it is closed. Inert with an empty ad unit.
class MediationAppOpenAdHandler final : public MediationAdHandler {
public:
    MediationAppOpenAdHandler(const std::string& adUnitId, InfoLogger& logger)
        : MediationAdHandler(AdFormat::AppOpen, "app_open", adUnitId, logger) {}

private:
    void HandleDisplayed(const std::string& adUnitId, const AdRecord& record) override;
};

} // namespace tolvane
