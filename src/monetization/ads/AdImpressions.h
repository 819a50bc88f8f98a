#pragma once

#include <string_view>

namespace tolvane {

struct AdRecord;

/// Reports a paid impression of any format: "ad_impression" to analytics, then its revenue to attribution.
void ReportAdImpression(std::string_view adFormat, std::string_view adUnitName, const AdRecord& record);

} // namespace tolvane
