/*
 * Builds a value's text identifier from category, name and number, and a hash from that text, and
 * repeats this whenever the three are read from storage.
 */
#include "foundation/data/EnhancedEnum.h"

#include "engine/core/Json.h"
#include "engine/core/Strings.h"

namespace tolvane {

EnhancedEnum::EnhancedEnum(int value, std::string enumName, std::string categoryName)
    : _category(std::move(categoryName)), _value(value), _enumName(std::move(enumName)) {
    BuildIdentifier();
}

std::int32_t EnhancedEnum::StableHash(std::string_view text) {
    const std::u16string units = strings::ToUtf16(text);
    std::uint32_t hashes[] = {5381, 5381}; // of the even and of the odd units
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        // Unsigned, so overflow wraps in a defined way. For "a" the even hash becomes 5381 * 33 ^
        // 97 = 177604.
        hashes[i % 2] = hashes[i % 2] * 33 ^ units[i];
    }
    return static_cast<std::int32_t>(hashes[0] + hashes[1] * 1566083941u);
}

void EnhancedEnum::Describe(Fields& field) {
    field("_category", _category);
    field("_value", _value);
    field("_enumName", _enumName);
    // The identifiers are not stored, so reading must renew them; equality rests on the text one.
    if (field.IsReading()) {
        BuildIdentifier();
    }
}

void EnhancedEnum::BuildIdentifier() {
    _uniqueIdentifier = fmt::format("{}_{}_{}", _category, _enumName, _value);
    _uniqueIdentifierInt = StableHash(_uniqueIdentifier);
}

} // namespace tolvane
