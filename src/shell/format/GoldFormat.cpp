#include "shell/format/GoldFormat.h"

#include <fmt/format.h>

#include <cstdint>

namespace tolvane::GoldFormat {

std::string Abbreviate(int value) {
    struct Unit {
        std::int64_t size;
        char letter;
    };
    for (const auto [size, letter] : {Unit{1'000'000'000, 'B'}, Unit{1'000'000, 'M'}, Unit{1'000, 'K'}}) {
        if (value >= size) {
            const std::int64_t tenths = (value + size / 20) / (size / 10);
            return tenths % 10 == 0 ? fmt::format("{}{}", tenths / 10, letter)
                                    : fmt::format("{}.{}{}", tenths / 10, tenths % 10, letter);
        }
    }
    return std::to_string(value);
}

} // namespace tolvane::GoldFormat
