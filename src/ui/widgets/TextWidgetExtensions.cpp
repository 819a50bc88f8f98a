/*
 * Writes numbers and durations as characters into a caller's vector, and hands the label just the
 * part that was written. The vector may be longer than the text, so characters beyond the returned
 * length or the digit count are leftovers. The duration writer chains the small writers, which
 * share one `index`: it is the next write position and, at the end, the length.
 */
#include "ui/widgets/TextWidgetExtensions.h"

#include "engine/canvas/Label.h"

#include <algorithm>

namespace tolvane::TextWidgetExtensions {

namespace {

constexpr std::size_t TimeBufferSize = 15;

void Put(char character, CharArray& charArray, int& index) {
    const auto at = static_cast<std::size_t>(index++);
    // Grows only when `index` is past the end, so a reused array keeps its size.
    charArray.resize(std::max(charArray.size(), at + 1));
    charArray[at] = character;
}

void WriteUnitUnlessZero(int number, char unit, CharArray& charArray, int& index) {
    if (number > 0) {
        WriteTwoDigitNumberToCharArray(number, charArray, index, unit);
    }
}

} // namespace

int GetDigitCount(int number) {
    int count = 1;
    // Division truncates towards zero, so a sign doesn't matter: -120 goes to -12, -1 and 0, and
    // counts 3.
    while ((number /= 10) != 0) {
        ++count;
    }
    return count;
}

void ConvertToCharArray(int number, int& digitCount, CharArray& digitsArray, bool withNew) {
    // Negative counts land here too, and the array becomes one character long even without
    // `withNew`.
    if (digitCount <= 0) {
        digitCount = 1;
        digitsArray.assign(1, '0');
        return;
    }
    const auto count = static_cast<std::size_t>(digitCount);
    digitsArray.resize(withNew ? count : std::max(count, digitsArray.size()));
    // Digit by digit, since the smallest integer has no magnitude of its own type.
    for (std::size_t i = count; i-- > 0; number /= 10) {
        // The remainder has the sign of the number, hence the absolute value. Once the number is
        // used up the other places get '0': 42 with a count of 4 gives "0042".
        digitsArray[i] = static_cast<char>('0' + std::abs(number % 10));
    }
}

int ConvertSecondsToTimeFormat(double inputTotalSeconds, CharArray& charArray) {
    charArray.resize(std::max(charArray.size(), TimeBufferSize));
    const int total = std::max(0, math::TruncateToInt(inputTotalSeconds));
    int length = 0;
    // Writes the largest unit and at most the next one down. 90061 s gives "1d 1h", and 3605 s
    // gives "1h", since its minutes are zero and its seconds are not looked at.
    if (GetDays(total) > 0) {
        WriteNumberToCharArray(GetDays(total), charArray, length);
        Put('d', charArray, length);
        Put(' ', charArray, length);
        WriteUnitUnlessZero(GetHours(total), 'h', charArray, length);
    } else if (GetHours(total) > 0) {
        WriteTwoDigitNumberToCharArray(GetHours(total), charArray, length, 'h');
        WriteUnitUnlessZero(GetMinutes(total), 'm', charArray, length);
    } else if (GetMinutes(total) > 0) {
        WriteTwoDigitNumberToCharArray(GetMinutes(total), charArray, length, 'm');
        WriteUnitUnlessZero(GetSeconds(total), 's', charArray, length);
    } else {
        WriteTwoDigitNumberToCharArray(total, charArray, length, 's');
    }
    return length;
}

void Label_IntConverter(const Ref<Label>& label, int value, int digitCount, CharArray& charArray, bool withNew) {
    if (label) {
        ConvertToCharArray(value, digitCount, charArray, withNew);
        // Read after the conversion, which may have raised the count to 1.
        label->SetText({charArray.data(), static_cast<std::size_t>(digitCount)});
    }
}

void Label_ConvertSecondsToTimeFormat(const Ref<Label>& label, double seconds, CharArray& charArray) {
    if (label) {
        const int length = ConvertSecondsToTimeFormat(seconds, charArray);
        label->SetText({charArray.data(), static_cast<std::size_t>(length)});
    }
}

void WriteNumberToCharArray(int number, CharArray& charArray, int& index) {
    const fmt::format_int digits(std::clamp(number, 0, 999));
    for (const char digit : std::string_view(digits.data(), digits.size())) {
        Put(digit, charArray, index);
    }
}

void WriteTwoDigitNumberToCharArray(int number, CharArray& charArray, int& index, std::optional<char> suffix) {
    // Only the upper bound is needed here, as the callee raises negatives to 0.
    WriteNumberToCharArray(std::min(number, 99), charArray, index);
    if (suffix) {
        Put(*suffix, charArray, index);
    }
}

} // namespace tolvane::TextWidgetExtensions
