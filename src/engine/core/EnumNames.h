/*
 * Turns enum values into names and names into values through one table per enum. The macro uses
 * its argument list twice, as code for the values and stringized for the names, and the table is
 * built on the first call. EnumTableOf is found by argument-dependent lookup, which is why it must
 * stand in the enum's own namespace, and NamedEnum tests for it. The lookups and the fmt formatter
 * all end at that table.
 */
#pragma once

#include <fmt/format.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Gives an enum its one name table. Stands beside the enum, in the same namespace:
///
///     enum class Gear { Reverse = -1, Neutral, Drive };
///     TOLVANE_ENUM_NAMES(Gear, Reverse, Neutral, Drive)
#define TOLVANE_ENUM_NAMES(Type, ...)                                                                                  \
    [[maybe_unused]] inline const ::tolvane::EnumTable<Type>& EnumTableOf(Type) {                                      \
        using enum Type;                                                                                               \
        static const ::tolvane::EnumTable<Type> table{{__VA_ARGS__}, ::tolvane::detail::SplitNames(#__VA_ARGS__)};     \
        return table;                                                                                                  \
    }

namespace tolvane {

// values[i] and names[i] belong together, so both lists need the same length and order.
template <class E>
struct EnumTable {
    std::vector<E> values;
    std::vector<std::string_view> names;
};

namespace detail {
std::vector<std::string_view> SplitNames(std::string_view list);
}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumTableOf(value); };

template <NamedEnum E>
std::span<const E> EnumValues() {
    // The argument's value is ignored; its type selects the function. The table is static, so the
    // span outlives the call.
    return EnumTableOf(E{}).values;
}

template <NamedEnum E>
std::span<const std::string_view> EnumNames() {
    return EnumTableOf(E{}).names;
}

/// The member's name; the number for a value without one.
template <NamedEnum E>
std::string EnumName(E value) {
    // Where two members share a value, the one listed first gives the name.
    for (std::size_t i = 0; i < EnumValues<E>().size(); ++i) {
        if (EnumValues<E>()[i] == value) {
            return std::string(EnumNames<E>()[i]);
        }
    }
    return std::to_string(static_cast<long long>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
    for (std::size_t i = 0; i < EnumNames<E>().size(); ++i) {
        // Case counts here, and a number that EnumName wrote for a nameless value is not read
        // back.
        if (EnumNames<E>()[i] == name) {
            return EnumValues<E>()[i];
        }
    }
    return std::nullopt;
}

} // namespace tolvane

template <tolvane::NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view> {
    auto format(E value, fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(tolvane::EnumName(value), context);
    }
};
