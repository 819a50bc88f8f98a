/*
 * Maps one network record onto the keys of two receivers. Both get the network, the caller's
 * format, the placement and the revenue, which is passed on unconverted and so must already be in
 * the CurrencyUsd currency. Nothing is remembered between calls, so reporting a record twice
 * counts it twice.
 */
#include "monetization/ads/AdImpressions.h"

#include "engine/core/Provider.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "services/ads/AdNetwork.h"
#include "services/analytics/AttributionBackend.h"

namespace tolvane {

void ReportAdImpression(std::string_view adFormat, std::string_view adUnitName, const AdRecord& record) {
    using namespace AnalyticsEvents;
    const auto text = AnalyticsEventParameter::StringParam;
    ReportAnalytics(AdImpression, {{Params::AdPlatform, text(Values::AdPlatformMediation)},
                                   {Params::AdSource, text(record.networkName)},
                                   {Params::AdFormat, text(adFormat)},
                                   {Params::AdUnitName, text(adUnitName)},
                                   {Params::Value, AnalyticsEventParameter::DoubleParam(record.revenue)},
                                   {Params::Currency, text(Values::CurrencyUsd)},
                                   {Params::AdPlacement, text(record.placement)}});
    try {
        // Analytics has its event by now, so a failure here costs only the attribution record. An
        // empty network name becomes "NAN" here, while analytics gets it empty. "ad_type_custom"
        // is the caller's format, "ad_type" the network's own.
        Provider<AttributionBackend>::Get().LogAdRevenue({
            .monetizationNetwork = record.networkName.empty() ? "NAN" : record.networkName,
            .mediationNetwork = std::string(Values::AdPlatformMediation),
            .currency = std::string(Values::CurrencyUsd),
            .revenue = record.revenue,
            .parameters = {{"country", "XX"},
                           {"ad_unit", record.adUnitId},
                           {"ad_type_custom", std::string(adFormat)},
                           {"ad_type", record.format},
                           {"placement", record.placement}},
        });
    } catch (const std::exception&) {
        return; // a lost revenue record must not disturb the ad
    }
}

} // namespace tolvane
