/*
 * Shortens an amount with the largest unit it reaches: 15,000,000 misses 1e9, reaches 1e6 and
 * becomes "15M".
 */
#include "shell/format/GoldFormat.h"

#include "engine/core/Format.h"

namespace tolvane::GoldFormat {

std::string Abbreviate(int value) {
    struct Unit {
        double size;
        char letter;
    };
    for (const Unit unit : {Unit{1e9, 'B'}, Unit{1e6, 'M'}, Unit{1e3, 'K'}}) {
        if (value >= unit.size) {
            return Format::Trimmed(value / unit.size, 1) + unit.letter;
        }
    }
    // Amounts below 1,000, negative ones included, stay in full.
    return std::to_string(value);
}

} // namespace tolvane::GoldFormat
