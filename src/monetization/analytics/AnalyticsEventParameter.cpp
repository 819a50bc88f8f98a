/*
 * Turns a parameter of whichever type into text through one generic visitor over its variant.
 */
#include "monetization/analytics/AnalyticsEventParameter.h"

#include <fmt/format.h>

namespace tolvane {

std::string AnalyticsEventParameter::ConvertToString() const {
    return std::visit([](const auto& value) { return fmt::to_string(value); }, _value);
}

} // namespace tolvane
