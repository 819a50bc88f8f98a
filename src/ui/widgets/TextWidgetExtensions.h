#pragma once

#include "engine/core/Ref.h"

#include <optional>
#include <vector>

namespace tolvane {

class Label;

/// Writers of numbers and durations into buffers that the caller keeps, so that a ticking text allocates nothing.
namespace TextWidgetExtensions {

using CharArray = std::vector<char>;

/// Of the magnitude; 1 for 0.
int GetDigitCount(int number);

/// Writes the lowest `digitCount` digits of the magnitude, with leading zeros and never a sign. A count of 0 gives "0"
/// and becomes 1. `withNew` makes the array exactly that long; otherwise it only grows.
void ConvertToCharArray(int number, int& digitCount, CharArray& digitsArray, bool withNew);

/// "2d 5h", "2d " (with its blank), "5h12m", "2m5s" or "59s", and at most 999 days. Returns the length written.
int ConvertSecondsToTimeFormat(double inputTotalSeconds, CharArray& charArray);

/// Both do nothing when the label is gone.
void Label_IntConverter(const Ref<Label>& label, int value, int digitCount, CharArray& charArray, bool withNew);
void Label_ConvertSecondsToTimeFormat(const Ref<Label>& label, double seconds, CharArray& charArray);

/// 0 to 999, and 0 to 99, without leading zeros. Both advance `index`.
void WriteNumberToCharArray(int number, CharArray& charArray, int& index);
void WriteTwoDigitNumberToCharArray(int number, CharArray& charArray, int& index, std::optional<char> suffix = {});

constexpr int GetDays(int totalSeconds) {
    return totalSeconds / 86400;
}
constexpr int GetHours(int totalSeconds) {
    return totalSeconds % 86400 / 3600;
}
constexpr int GetMinutes(int totalSeconds) {
    return totalSeconds % 3600 / 60;
}
constexpr int GetSeconds(int totalSeconds) {
    return totalSeconds % 60;
}

} // namespace TextWidgetExtensions
} // namespace tolvane
