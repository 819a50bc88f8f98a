/*
 * Turns kilometres into text with commas between the thousands.
 */
#include "shell/format/DistanceFormat.h"

#include <fmt/format.h>

#include <algorithm>

namespace tolvane::DistanceFormat {
namespace {

std::string GroupThousands(std::string number) {
    const std::size_t firstDigit = number.starts_with('-') ? 1 : 0;
    // Works leftwards from the decimal point, or from the end without one. "-1234.50" starts at 5,
    // gets a comma at 2 and stops before the sign.
    for (std::size_t end = std::min(number.find('.'), number.size()); end > firstDigit + 3; end -= 3) {
        number.insert(end - 3, 1, ',');
    }
    return number;
}

} // namespace

std::string Km(float km) {
    return GroupThousands(fmt::format("{:.2f}", km));
}

std::string KmTarget(int km) {
    return GroupThousands(std::to_string(km));
}

} // namespace tolvane::DistanceFormat
