#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Text is UTF-8 everywhere. Hashes and length limits count UTF-16 units, because stored files and peers do.
/// A byte that isn't valid UTF-8 reads as U+FFFD.
namespace tolvane::strings {

bool IsValidUtf8(std::string_view text);
/// Takes the first code point off a text that isn't empty.
char32_t PopCodePoint(std::string_view& text);
void AppendCodePoint(std::string& text, char32_t codePoint);

std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);
int Utf16Length(std::string_view text);
/// The longest beginning of at most that many UTF-16 units; it never splits a character.
std::string_view Truncate(std::string_view text, int maxUnits);

bool IsWhiteSpace(char32_t codePoint);
bool IsControl(char32_t codePoint);
bool IsLetterOrDigit(char32_t codePoint);

std::string_view Trim(std::string_view text);
/// Empty, or nothing but white space.
inline bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
/// Keeps empty pieces.
std::vector<std::string_view> Split(std::string_view text, char separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// 32-bit FNV-1a over the UTF-16 units.
std::uint32_t Fnv1a(std::string_view text);

/// Lower-case digits.
std::string ToHex(std::span<const std::uint8_t> bytes);
std::string ToBase64(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text);

} // namespace tolvane::strings
