#include "gameplay/goals/MicroGoalDefinition.h"

#include <cmath>

namespace tolvane {
namespace {

long long RoundedHalfToEven(float value) {
    return std::llrint(static_cast<double>(value)); // the default rounding mode is to nearest, ties to even
}

} // namespace

std::string MicroGoalDefinition::BuildLabel() const {
    try {
        return fmt::format(fmt::runtime(labelFormat), RoundedHalfToEven(targetValue),
                           RoundedHalfToEven(secondaryTarget));
    } catch (const fmt::format_error&) {
        return labelFormat; // an authored text with a stray brace shows as it stands
    }
}

void MicroGoalDefinition::Describe(Fields& field) {
    field("goalType", goalType);
    field("targetValue", targetValue);
    field("secondaryTarget", secondaryTarget);
    field("rewardGold", rewardGold);
    field("timeoutSeconds", timeoutSeconds);
    field("pickWeight", pickWeight);
    field("labelFormat", labelFormat);
    field("icon", iconName);
}

} // namespace tolvane
