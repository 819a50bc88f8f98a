#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tolvane {

class Random;

/// Numbers and truth values from text and back. What "fails" throws std::invalid_argument.
namespace PrimitiveTypeExtensions {

inline constexpr char DotChar = '.';
inline constexpr char CommaChar = ',';

/// Takes one comma or one point as the decimal separator, the comma first; the other may group thousands before it.
float ToFloat(std::string_view str);
double ToDouble(std::string_view str);

/// Nothing unless the text, blanks around it aside, is a whole number that fits.
std::optional<int> TryParseInt(std::string_view str);
int ToInt(std::string_view str, bool throwOnFail = false);
/// Logs an error and gives 0 for what is no 64-bit number.
std::int64_t ToLong(std::string_view str);
bool IsInt(std::string_view str);

/// Starts with "tru", in any case.
bool ToBool(std::string_view str);
/// Contains "true", or else "false", in any case; fails with neither.
bool ParseBool(std::string_view str);

/// Exactly two decimals, cut off and not rounded.
std::string FloatToDecimalString(float value);

/// The last element is bit 0, so only the last eight count.
std::uint8_t ConvertBoolArrayToByte(std::span<const bool> source);
std::array<bool, 8> ConvertByteToBoolArray(std::uint8_t b);

/// One of "_", "a" to "z" and "1" to "9".
std::string GetRandomLetter(Random& rndm);
float NextFloat(Random& random, float min, float max);

} // namespace PrimitiveTypeExtensions

namespace StringExtensions {

std::string FirstCharacterToUpper(std::string_view s);

} // namespace StringExtensions

namespace TolvaneHelpers::PrimitiveType {

/// Reduces a text to ASCII letters, digits and underscores. True when it needed no change.
bool CheckStringForAscii(std::string_view str, std::string& changedStr);
/// From the game's own random source.
std::string GetRandomLetter();
std::string Base64Encode(std::string_view plainText);
/// Throws std::invalid_argument for what is not Base64.
std::string Base64Decode(std::string_view base64EncodedData);

} // namespace TolvaneHelpers::PrimitiveType
} // namespace tolvane
