#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tolvane {

class Fields;

/// An enumeration value that subclasses can add to: each declares its values as constants, under its own name as the
/// category. Two values are equal when their identifiers are, whatever their classes.
class EnhancedEnum {
public:
    /// No name, no category and the number 0.
    EnhancedEnum() : EnhancedEnum(0, {}, {}) {}

    const std::string& EnumName() const { return _enumName; }
    const std::string& Category() const { return _category; }
    explicit operator int() const { return _value; }

    /// "ItemType_ManaPotion_2"
    const std::string& UniqueIdentifier() const { return _uniqueIdentifier; }
    const std::string& ToString() const { return _uniqueIdentifier; }
    /// The same in every run and on every device, unlike std::hash.
    std::int32_t UniqueIdentifierInt() const { return _uniqueIdentifierInt; }
    /// Over the UTF-16 units, up to the first 0.
    static std::int32_t StableHash(std::string_view text);

    bool operator==(const EnhancedEnum& other) const { return _uniqueIdentifier == other._uniqueIdentifier; }

    void Describe(Fields& field);

protected:
    EnhancedEnum(int value, std::string enumName, std::string categoryName);

private:
    void BuildIdentifier();

    std::string _category;
    int _value;
    std::string _enumName;
    std::string _uniqueIdentifier;
    std::int32_t _uniqueIdentifierInt = 0;
};

} // namespace tolvane

template <std::derived_from<tolvane::EnhancedEnum> E>
struct std::hash<E> {
    std::size_t operator()(const E& value) const { return std::hash<std::string>()(value.UniqueIdentifier()); }
};
