#include "foundation/helpers/EnumExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/Strings.h"

#include <charconv>

namespace tolvane::detail {

std::optional<std::int64_t> ParseEnumBits(std::string_view text, std::span<const std::string_view> names,
                                          std::span<const std::int64_t> values, bool ignoreCase) {
    text = strings::Trim(text);
    std::int64_t bits = 0;
    const char* const end = text.data() + text.size();
    if (const auto number = std::from_chars(text.data(), end, bits); number.ec == std::errc()) {
        return number.ptr == end ? std::optional(bits) : std::nullopt;
    }
    for (const std::string_view piece : strings::Split(text, ',')) {
        const auto member = std::ranges::find_if(names, [&, wanted = strings::Trim(piece)](std::string_view name) {
            return ignoreCase ? strings::EqualsIgnoreCase(name, wanted) : name == wanted;
        });
        if (member == names.end()) {
            return std::nullopt;
        }
        bits |= values[member - names.begin()];
    }
    return bits;
}

void LogUnparsedEnum(std::string_view text) {
    Log::Error("Cannot parse enum: {}", text);
}

} // namespace tolvane::detail
