/*
 * Works on UTF-8 text, and turns bytes into hex and Base64 and back from the latter. Most text
 * functions walk the string with PopCodePoint, which consumes at least one byte and yields U+FFFD
 * for a malformed one, so their loops end on any input. Lengths, limits and the hash count in
 * UTF-16 units, not bytes or characters.
 */
#include "engine/core/Strings.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <utf8proc.h>

namespace tolvane::strings {
namespace {

constexpr char32_t Replacement = 0xFFFD;
// From here on, UTF-16 needs two units for a code point.
constexpr char32_t FirstPair = 0x10000;
constexpr char16_t HighSurrogate = 0xD800;
constexpr char16_t LowSurrogate = 0xDC00;

/// The length of the first character in bytes; negative when it is malformed.
utf8proc_ssize_t Decode(std::string_view text, utf8proc_int32_t& codePoint) {
    return utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), std::ssize(text), &codePoint);
}

utf8proc_category_t Category(char32_t codePoint) {
    return utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
}

int Units(char32_t codePoint) {
    return codePoint >= FirstPair ? 2 : 1;
}

// Maps one code point to one code point, so the number of characters stays the same, though the
// number of bytes may not. Malformed bytes come out as U+FFFD.
std::string Map(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
    std::string result;
    while (!text.empty()) {
        AppendCodePoint(result, static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(PopCodePoint(text)))));
    }
    return result;
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    for (utf8proc_int32_t codePoint = 0; !text.empty();) {
        const utf8proc_ssize_t length = Decode(text, codePoint);
        if (length <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(length));
    }
    return true;
}

// The text must not be empty, as a byte is removed even when decoding fails. Only one byte is
// skipped then, so that a valid character right after a bad byte is still found.
char32_t PopCodePoint(std::string_view& text) {
    utf8proc_int32_t codePoint = 0;
    const utf8proc_ssize_t length = Decode(text, codePoint);
    text.remove_prefix(length > 0 ? static_cast<std::size_t>(length) : 1);
    return length > 0 ? static_cast<char32_t>(codePoint) : Replacement;
}

void AppendCodePoint(std::string& text, char32_t codePoint) {
    const auto value = static_cast<utf8proc_int32_t>(codePoint);
    utf8proc_uint8_t bytes[4];
    // Surrogates and values above U+10FFFF have no UTF-8 form and become U+FFFD. FromUtf16 relies
    // on this for unpaired surrogates.
    const utf8proc_ssize_t length = utf8proc_encode_char(utf8proc_codepoint_valid(value) ? value : Replacement, bytes);
    text.append(bytes, bytes + length);
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    while (!text.empty()) {
        const char32_t codePoint = PopCodePoint(text);
        if (codePoint < FirstPair) {
            units += static_cast<char16_t>(codePoint);
        } else {
            // U+1F600 less 0x10000 is 0xF600; its upper bits, 0x3D, give 0xD83D, and its lower
            // ten, 0x200, give 0xDE00. The low half needs no subtraction, since 0x10000 has none
            // of those ten bits set.
            units += static_cast<char16_t>(HighSurrogate + ((codePoint - FirstPair) >> 10));
            units += static_cast<char16_t>(LowSurrogate + (codePoint & 0x3FF));
        }
    }
    return units;
}

std::string FromUtf16(std::u16string_view units) {
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t codePoint = units[i];
        // Only a high half directly followed by a low one is joined, and the increment below then
        // consumes the second unit. A half on its own is passed on unchanged.
        if ((codePoint & 0xFC00) == HighSurrogate && i + 1 < units.size() && (units[i + 1] & 0xFC00) == LowSurrogate) {
            codePoint = FirstPair + ((codePoint & 0x3FF) << 10) + (units[++i] & 0x3FF);
        }
        AppendCodePoint(text, codePoint);
    }
    return text;
}

int Utf16Length(std::string_view text) {
    int length = 0;
    while (!text.empty()) {
        length += Units(PopCodePoint(text));
    }
    return length;
}

// Returns a view of the longest beginning that fits, without splitting a surrogate pair. With a
// limit of 2, "a" followed by U+1F600 gives "a": one unit is left and the next character needs
// two. A limit of zero or less gives an empty view.
std::string_view Truncate(std::string_view text, int maxUnits) {
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t kept = text.size() - rest.size();
        const int units = Units(PopCodePoint(rest));
        if (units > maxUnits) {
            return text.substr(0, kept);
        }
        maxUnits -= units;
    }
    return text;
}

bool IsWhiteSpace(char32_t codePoint) {
    const utf8proc_category_t category = Category(codePoint);
    // Tab to carriage return and U+0085 are control characters to Unicode, so the separator
    // categories don't cover them.
    return (codePoint >= '\t' && codePoint <= '\r') || codePoint == 0x85 ||
           (category >= UTF8PROC_CATEGORY_ZS && category <= UTF8PROC_CATEGORY_ZP);
}

bool IsControl(char32_t codePoint) {
    return Category(codePoint) == UTF8PROC_CATEGORY_CC;
}

bool IsLetterOrDigit(char32_t codePoint) {
    const utf8proc_category_t category = Category(codePoint);
    // Only decimal digits count: fractions and Roman numeral characters are in other number
    // categories.
    return (category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO) || category == UTF8PROC_CATEGORY_ND;
}

// Goes forward only, because characters can't be decoded from the end with PopCodePoint. `last`
// moves past each character that isn't white space, so inner spaces stay and trailing ones are
// dropped.
std::string_view Trim(std::string_view text) {
    const char* first = nullptr;
    const char* last = nullptr;
    while (!text.empty()) {
        const char* start = text.data();
        if (!IsWhiteSpace(PopCodePoint(text))) {
            first = first ? first : start;
            last = text.data();
        }
    }
    return first ? std::string_view(first, last) : std::string_view("");
}

std::string ToUpper(std::string_view text) {
    return Map(text, utf8proc_toupper);
}

std::string ToLower(std::string_view text) {
    return Map(text, utf8proc_tolower);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // As ToUpper(a) == ToUpper(b), a code point at a time and without a copy: keys and names are compared every frame.
    while (!a.empty() && !b.empty()) {
        const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        // Both sides must be ASCII for the short cut, since a character outside it can have an
        // ASCII capital: U+017F becomes "S" and so equals "s".
        if (ascii(a.front()) && ascii(b.front())) {
            if (upper(a.front()) != upper(b.front())) {
                return false;
            }
            a.remove_prefix(1);
            b.remove_prefix(1);
            continue;
        }
        if (utf8proc_toupper(static_cast<utf8proc_int32_t>(PopCodePoint(a))) !=
            utf8proc_toupper(static_cast<utf8proc_int32_t>(PopCodePoint(b)))) {
            return false;
        }
    }
    // If one text ran out first, it is merely a beginning of the other.
    return a.empty() && b.empty();
}

// Gives one piece more than there are separators, empty ones included: "a,,b" yields "a", "" and
// "b", and empty text yields one empty piece. The pieces are views, valid only as long as the text
// they came from.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t end = 0; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1)) {
        pieces.push_back(text.substr(0, end));
    }
    pieces.push_back(text);
    return pieces;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match forever without advancing, so it leaves the text unchanged.
    // Replacements aren't searched again: "aaa" with "aa" to "b" gives "ba".
    for (std::size_t at = 0; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char16_t unit : ToUtf16(text)) {
        // Takes in a whole 16-bit unit per step, so the result equals that of the usual bytewise
        // hash for ASCII but not for other text. The multiplication wraps at 32 bits.
        hash = (hash ^ unit) * 16777619u;
    }
    return hash;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

std::string ToBase64(std::span<const std::uint8_t> bytes) {
    // Every started group of three bytes takes four characters, so 4 bytes need 8. The encoder
    // also writes a closing zero, which lands on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text) {
    // The library takes '=' anywhere and decodes the padding as zeros, so both are dealt with here.
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    // Any "=" before the counted padding is refused: "T===" has a padding of 2, but its first "="
    // is at 1, before 2.
    if (text.size() % 4 != 0 || text.find('=') < text.size() - padding) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    if (!text.empty() && EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                         static_cast<int>(text.size())) != std::ssize(bytes)) {
        return std::nullopt;
    }
    // "TQ==" decodes to three bytes, and dropping the two that stand for padding leaves one.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

} // namespace tolvane::strings
