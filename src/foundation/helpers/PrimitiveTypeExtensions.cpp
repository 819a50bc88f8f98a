#include "foundation/helpers/PrimitiveTypeExtensions.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace tolvane {
namespace {

template <class T>
std::optional<T> ParseWhole(std::string_view str) {
    str = strings::Trim(str);
    if (str.starts_with('+') && !str.starts_with("+-")) {
        str.remove_prefix(1);
    }
    T value{};
    const auto [end, error] = std::from_chars(str.data(), str.data() + str.size(), value);
    return error == std::errc() && end == str.data() + str.size() ? std::optional(value) : std::nullopt;
}

std::optional<double> ParseDecimal(std::string_view str, char separator, char grouping) {
    const std::size_t position = str.find(separator);
    std::string whole(str.substr(0, position));
    std::erase(whole, grouping);
    return ParseWhole<double>(whole + '.' + std::string(str.substr(position + 1)));
}

bool IsIdentifierCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

namespace PrimitiveTypeExtensions {

float ToFloat(std::string_view str) {
    return static_cast<float>(ToDouble(str));
}

double ToDouble(std::string_view str) {
    str = strings::Trim(str);
    std::optional<double> value;
    if (std::ranges::count(str, CommaChar) == 1) {
        value = ParseDecimal(str, CommaChar, DotChar);
    } else if (std::ranges::count(str, DotChar) == 1) {
        value = ParseDecimal(str, DotChar, CommaChar);
    } else {
        value = TryParseInt(str);
    }
    if (!value) {
        throw std::invalid_argument(fmt::format("Invalid input : {}", str));
    }
    return *value;
}

std::optional<int> TryParseInt(std::string_view str) {
    return ParseWhole<int>(str);
}

int ToInt(std::string_view str, bool throwOnFail) {
    const std::optional<int> value = TryParseInt(str);
    if (!value && throwOnFail) {
        throw std::invalid_argument(fmt::format("Can't parsing int: {}", str));
    }
    return value.value_or(0);
}

std::int64_t ToLong(std::string_view str) {
    const std::optional<std::int64_t> value = ParseWhole<std::int64_t>(str);
    if (!value) {
        Log::Error("Can't parsing long: {}", str);
    }
    return value.value_or(0);
}

bool IsInt(std::string_view str) {
    return TryParseInt(str).has_value();
}

bool ToBool(std::string_view str) {
    return strings::ToLower(str).starts_with("tru");
}

bool ParseBool(std::string_view str) {
    const std::string lower = strings::ToLower(str);
    const bool isTrue = lower.find("true") != std::string::npos;
    if (!isTrue && lower.find("false") == std::string::npos) {
        throw std::invalid_argument(fmt::format("Can't parsing bool: {}", str));
    }
    return isTrue;
}

std::string FloatToDecimalString(float value) {
    std::string digits = Format::Number(value);
    if (std::isfinite(value)) {
        if (digits.find(DotChar) == std::string::npos) {
            digits += DotChar;
        }
        digits.resize(digits.find(DotChar) + 3, '0');
    }
    return digits;
}

std::uint8_t ConvertBoolArrayToByte(std::span<const bool> source) {
    std::uint8_t byte = 0;
    for (const bool bit : source) {
        byte = static_cast<std::uint8_t>(byte << 1 | bit);
    }
    return byte;
}

std::array<bool, 8> ConvertByteToBoolArray(std::uint8_t b) {
    std::array<bool, 8> bits{};
    for (std::size_t i = 0; i < bits.size(); ++i) {
        bits[i] = (b & (0x80 >> i)) != 0;
    }
    return bits;
}

std::string GetRandomLetter(Random& rndm) {
    constexpr std::string_view Alphabet = "_abcdefghijklmnopqrstuvwxyz1234567890";
    return {rndm.Pick(Alphabet.substr(0, Alphabet.size() - 1))};
}

float NextFloat(Random& random, float min, float max) {
    return random.Range(min, max);
}

} // namespace PrimitiveTypeExtensions

std::string StringExtensions::FirstCharacterToUpper(std::string_view s) {
    std::size_t length = std::min<std::size_t>(1, s.size());
    while (length < s.size() && (s[length] & 0xC0) == 0x80) {
        ++length;
    }
    return strings::ToUpper(s.substr(0, length)).append(s.substr(length));
}

namespace TolvaneHelpers::PrimitiveType {

bool CheckStringForAscii(std::string_view str, std::string& changedStr) {
    std::string cleaned = strings::ReplaceAll(strings::ReplaceAll(str, " ", ""), "__", "_");
    cleaned = strings::ReplaceAll(strings::ReplaceAll(cleaned, "İ", "I"), "ı", "i");
    std::erase_if(cleaned, [](char c) { return !IsIdentifierCharacter(c); });
    const bool unchanged = cleaned == str;
    changedStr = std::move(cleaned);
    return unchanged;
}

std::string GetRandomLetter() {
    return PrimitiveTypeExtensions::GetRandomLetter(Random::Shared());
}

std::string Base64Encode(std::string_view plainText) {
    return strings::ToBase64(std::vector<std::uint8_t>(plainText.begin(), plainText.end()));
}

std::string Base64Decode(std::string_view base64EncodedData) {
    if (const auto decoded = strings::FromBase64(base64EncodedData)) {
        return {decoded->begin(), decoded->end()};
    }
    throw std::invalid_argument("The text is not Base64");
}

} // namespace TolvaneHelpers::PrimitiveType
} // namespace tolvane
