/*
 * Ties a handler to the ad network's callbacks for one format, and turns them into calls on the
 * AdHandler base and reports to analytics. OnInitialize subscribes and asks for the first load;
 * OnLoadAd and OnShowAd send requests out, and their outcome comes back through the Handle
 * methods. A close counts as success in the base class, while the rewarded handler passes false
 * there and completes with true on the reward.
 */
#include "monetization/ads/MediationAdHandlers.h"

#include "engine/core/Provider.h"
#include "foundation/helpers/OtherExtensions.h"
#include "monetization/ads/AdImpressions.h"
#include "monetization/ads/AdKillSwitch.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "shell/save/SaveManager.h"

namespace tolvane {

MediationAdHandler::~MediationAdHandler() {
    if (AdNetwork* network = Provider<AdNetwork>::Find()) {
        AdNetwork::Callbacks& on = network->On(_format);
        // These five events share one type, so a single list can hold their addresses. The two
        // failure events also carry an error and are removed on their own.
        for (auto* event : {&on.Hidden, &on.RewardReceived, &on.RevenuePaid, &on.Loaded, &on.Displayed}) {
            event->Remove(this);
        }
        on.DisplayFailed.Remove(this);
        on.LoadFailed.Remove(this);
    }
}

// An empty ad unit is never ready, so a show for it ends in failure unless the kill switch is on.
bool MediationAdHandler::IsAdReady() const {
    const AdNetwork* network = Provider<AdNetwork>::Find();
    return !AdUnitId.empty() && network && network->IsReady(AdUnitId);
}

void MediationAdHandler::OnInitialize() {
    if (AdUnitId.empty()) {
        return;
    }
    AdNetwork::Callbacks& on = Provider<AdNetwork>::Get().On(_format);
    on.Hidden.Add(this, &MediationAdHandler::HandleHidden);
    on.RewardReceived.Add(this, &MediationAdHandler::HandleRewardReceived);
    on.RevenuePaid.Add(this, &MediationAdHandler::HandleRevenuePaid);
    on.Loaded.Add(this, &MediationAdHandler::HandleLoaded);
    on.DisplayFailed.Add(this, &MediationAdHandler::HandleDisplayFailed);
    on.LoadFailed.Add(this, &MediationAdHandler::HandleLoadFailed);
    on.Displayed.Add(this, &MediationAdHandler::HandleDisplayed);
    // Comes last, so that the callbacks are in place before the first load can answer.
    LoadAd();
}

void MediationAdHandler::OnLoadAd() {
    // The exchange has to stay the last test. Placed earlier, it would set IsLoading even when an
    // ad is ready and no load follows, and a later call would then take a load to be under way.
    if (!AdUnitId.empty() && !IsAdReady() && !std::exchange(IsLoading, true)) {
        Provider<AdNetwork>::Get().Load(_format, AdUnitId);
    }
}

void MediationAdHandler::OnShowAd(const std::string& placement) {
    // With ads switched off the show succeeds at once without an ad. This is tested before
    // readiness, as loading is suspended then and a missing ad would otherwise turn into a
    // failure.
    if (AdKillSwitch::IsEnabled()) {
        CompleteAd(true);
    } else if (IsAdReady()) {
        Provider<AdNetwork>::Get().Show(_format, AdUnitId, placement);
    } else {
        CompleteAd(false);
    }
}

AdInfo MediationAdHandler::Wrap(const AdRecord& record, AdType type) const {
    return {record, record.placement, AdUnitId, type};
}

void MediationAdHandler::ReportStatus(std::string_view status, const std::string& adUnitId, const AdRecord& record) {
    namespace Params = AnalyticsEvents::Params;
    const auto text = AnalyticsEventParameter::StringParam;
    ReportAnalytics(status, {{"status", text(status)},
                             {Params::AdFormat, text(record.format)},
                             {Params::AdPlatform, text(record.dspName)},
                             {Params::AdSource, text(record.networkName)},
                             {Params::AdUnitName, text(adUnitId)}});
}

void MediationAdHandler::HandleHidden(const std::string& adUnitId, const AdRecord& record) {
    OnAdHidden(Wrap(record, AdType::Interstitial), true);
    ReportStatus("adHidden", adUnitId, record);
}

void MediationAdHandler::HandleRevenuePaid(const std::string& adUnitId, const AdRecord& record) {
    OnAdRevenuePaid(Wrap(record));
    ReportStatus("adRevenuePaid", adUnitId, record);
    ReportAdImpression(_formatText, adUnitId, record);
}

void MediationAdHandler::HandleLoaded(const std::string& adUnitId, const AdRecord& record) {
    OnAdLoaded(Wrap(record));
    ReportStatus("adLoaded", adUnitId, record);
}

void MediationAdHandler::HandleLoadFailed(const std::string& adUnitId, const AdError& error) {
    OnAdLoadFailed({error.message, error});
    // A failed load comes without a record, so one is made here that carries just the format.
    ReportStatus("adLoadFailed", adUnitId, {.format = std::string(_formatText)});
}

void MediationAdHandler::HandleDisplayFailed(const std::string& adUnitId, const AdError& error,
                                             const AdRecord& record) {
    OnAdDisplayFailed({error.message, error}, Wrap(record));
    ReportStatus("adDisplayFailed", adUnitId, record);
}

void MediationAdHandler::HandleDisplayed(const std::string& adUnitId, const AdRecord& record) {
    ReportStatus("adDisplayed", adUnitId, record);
}

void MediationRewardedAdHandler::HandleHidden(const std::string& adUnitId, const AdRecord& record) {
    OnAdHidden(Wrap(record, AdType::Rewarded), false);
    ReportStatus("adHidden", adUnitId, record);
}

void MediationRewardedAdHandler::HandleRewardReceived(const std::string& adUnitId, const AdRecord& record) {
    // Raised here because RaiseShownOnHidden is false for this class, and before CompleteAd, so
    // that listeners hear of the ad before the show is completed.
    OtherExtensions::InvokeSafe(OnAdShownEvent, Wrap(record, AdType::Rewarded));
    CompleteAd(true);
    ReportStatus("adRewarded", adUnitId, record);
}

// Replaces the base method without calling it, so this format reports AppOpenShown in place of the
// "adDisplayed" status.
void MediationAppOpenAdHandler::HandleDisplayed(const std::string&, const AdRecord&) {
    ReportAnalytics(
        AnalyticsEvents::AppOpenShown,
        {{AnalyticsEvents::Params::IsFirstSession, AnalyticsEventParameter::BoolParam(SaveManager::IsFirstSession())}});
}

} // namespace tolvane
