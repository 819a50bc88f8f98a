#pragma once

#include "engine/core/EnumNames.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

/// Stepping through and parsing enums that have a name table. Their members count in the order of their values, taken
/// as unsigned.
namespace tolvane {

namespace detail {

template <NamedEnum T>
auto EnumBits(T value) {
    return static_cast<std::make_unsigned_t<std::underlying_type_t<T>>>(value);
}

template <NamedEnum T>
std::vector<T> SortedMembers() {
    std::vector<T> members(EnumValues<T>().begin(), EnumValues<T>().end());
    std::ranges::sort(members, {}, EnumBits<T>);
    return members;
}

template <NamedEnum T>
std::vector<T> MembersAndZero() {
    std::vector<T> members = SortedMembers<T>();
    members.push_back(T{});
    return members;
}

template <class Iterator, class T>
T Following(Iterator first, Iterator last, T value) {
    const Iterator found = std::find(first, last, value);
    if (last - found < 2) {
        throw std::out_of_range("The sequence is empty");
    }
    return found[1];
}

/// A number, or names with commas between them, whose values are combined.
std::optional<std::int64_t> ParseEnumBits(std::string_view text, std::span<const std::string_view> names,
                                          std::span<const std::int64_t> values, bool ignoreCase);
void LogUnparsedEnum(std::string_view text);

template <NamedEnum T>
std::optional<T> ParseMembers(std::string_view text, bool ignoreCase) {
    std::vector<std::int64_t> values;
    for (const T value : EnumValues<T>()) {
        values.push_back(static_cast<std::int64_t>(value));
    }
    const std::optional<std::int64_t> bits = ParseEnumBits(text, EnumNames<T>(), values, ignoreCase);
    const bool fits = bits && static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(*bits)) == *bits;
    return fits ? std::optional(static_cast<T>(*bits)) : std::nullopt;
}

} // namespace detail

namespace PrimitiveTypeExtensions {

/// These two wrap through the value 0, declared or not, and throw std::out_of_range where nothing follows.
template <NamedEnum T>
T GetNextEnum(T v) {
    const std::vector<T> sequence = detail::MembersAndZero<T>();
    return detail::Following(sequence.begin(), sequence.end(), v);
}

template <NamedEnum T>
T GetPreviousEnum(T v) {
    const std::vector<T> sequence = detail::MembersAndZero<T>();
    return detail::Following(sequence.rbegin(), sequence.rend(), v);
}

/// The first member after the last, and after a value that is not declared.
template <NamedEnum T>
T GetNextForNonSequenceEnum(T src) {
    const std::vector<T> members = detail::SortedMembers<T>();
    const auto found = std::ranges::find(members, src);
    return members.end() - found < 2 ? members.front() : found[1];
}

/// The last member before the first. Throws std::out_of_range for a value that is not declared.
template <NamedEnum T>
T GetPreviousForNonSequenceEnum(T src) {
    const std::vector<T> members = detail::SortedMembers<T>();
    const auto found = std::ranges::find(members, src);
    if (found == members.end()) {
        throw std::out_of_range(EnumName(src) + " is not a member");
    }
    return found == members.begin() ? members.back() : found[-1];
}

/// The members whose bits are all set; one of the value 0 always is.
template <NamedEnum T>
std::vector<T> GetEnabledFlags(T enumVariable) {
    std::vector<T> members = detail::SortedMembers<T>();
    std::erase_if(members, [&](T member) { return (detail::EnumBits(member) & ~detail::EnumBits(enumVariable)) != 0; });
    return members;
}

} // namespace PrimitiveTypeExtensions

namespace TolvaneHelpers::PrimitiveType {

/// A name in any case, several with commas between them, or a number. Throws std::invalid_argument otherwise.
template <NamedEnum T>
T ParseEnum(std::string_view value) {
    if (const std::optional<T> parsed = detail::ParseMembers<T>(value, true)) {
        return *parsed;
    }
    throw std::invalid_argument(fmt::format("'{}' names no member", value));
}

/// Here the case counts. A failure is logged and gives the value 0.
template <NamedEnum T>
bool TryParseEnum(std::string_view value, T& result) {
    const std::optional<T> parsed = detail::ParseMembers<T>(value, false);
    if (!parsed) {
        detail::LogUnparsedEnum(value);
    }
    result = parsed.value_or(T{});
    return parsed.has_value();
}

} // namespace TolvaneHelpers::PrimitiveType
} // namespace tolvane
