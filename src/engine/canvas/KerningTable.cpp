/*
 * Looks up kerning straight in the big-endian bytes of the table. The constructor walks the lookup
 * list once and keeps the offsets of the pair subtables. `Find` then asks these in order, and the
 * first that has an answer ends the search. `FindIn` goes from the left glyph's coverage index to
 * a list of pairs, or from the classes of both glyphs to a matrix.
 */
#include "engine/canvas/KerningTable.h"

#include <bit>
#include <utility>

namespace tolvane {

namespace {

constexpr std::size_t PairLookup = 2;
constexpr std::size_t ExtensionLookup = 9;
constexpr std::size_t XAdvanceBit = 4;

// Each bit set in a value format stands for one 16-bit field, so format 5, with two bits, takes 4
// bytes.
std::size_t ValueSize(std::size_t format) {
    return 2 * static_cast<std::size_t>(std::popcount(format));
}

} // namespace

KerningTable::KerningTable(std::vector<std::uint8_t> gpos) : _bytes(std::move(gpos)) {
    const std::size_t lookups = Word(8);
    for (std::size_t i = 0; i < Word(lookups); ++i) {
        const std::size_t lookup = lookups + Word(lookups + 2 + 2 * i);
        for (std::size_t j = 0; j < Word(lookup + 4); ++j) {
            const std::size_t subtable = lookup + Word(lookup + 6 + 2 * j);
            if (Word(lookup) == PairLookup) {
                _subtables.push_back(subtable);
            } else if (Word(lookup) == ExtensionLookup && Word(subtable + 2) == PairLookup) {
                // An extension holds a 32-bit offset, high word first, counted from the extension
                // subtable itself.
                _subtables.push_back(subtable + (Word(subtable + 4) << 16 | Word(subtable + 6)));
            }
        }
    }
}

int KerningTable::Find(std::uint16_t left, std::uint16_t right) const {
    for (const std::size_t subtable : _subtables) {
        // An adjustment of 0 is an answer too and stops the search; only an empty optional goes on
        // to the next subtable.
        if (const auto adjustment = FindIn(subtable, left, right)) {
            return *adjustment;
        }
    }
    return 0;
}

std::size_t KerningTable::Word(std::size_t at) const {
    return at + 1 < _bytes.size() ? static_cast<std::size_t>(_bytes[at] << 8 | _bytes[at + 1]) : 0;
}

// A count, then sorted records that begin with a glyph, or with the first and last glyph of a range.
std::optional<std::size_t> KerningTable::FindRecord(std::size_t countAt, std::size_t stride, bool isRange,
                                                    std::size_t glyph) const {
    // The candidates are always `low` up to but not including `high`, so a count of 0 ends at
    // once.
    std::size_t low = 0;
    std::size_t high = Word(countAt);
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        const std::size_t record = countAt + 2 + middle * stride;
        if (glyph < Word(record)) {
            high = middle;
        } else if (glyph > Word(isRange ? record + 2 : record)) {
            low = middle + 1;
        } else {
            return record;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> KerningTable::CoverageIndex(std::size_t coverage, std::size_t glyph) const {
    const bool isRange = Word(coverage) == 2;
    const auto record = FindRecord(coverage + 2, isRange ? 6 : 2, isRange, glyph);
    if (!record) {
        return std::nullopt;
    }
    // A range stores the index of its first glyph: for glyphs 40 to 50 from index 7, glyph 43
    // gives 7 + 43 - 40 = 10. In a plain list the position is the index, with 2 bytes a glyph
    // after a header of 4.
    return isRange ? Word(*record + 4) + glyph - Word(*record) : (*record - coverage - 4) / 2;
}

std::size_t KerningTable::ClassOf(std::size_t classes, std::size_t glyph) const {
    if (Word(classes) == 1) {
        const std::size_t first = Word(classes + 2);
        // Testing `glyph >= first` beforehand keeps the unsigned subtraction from wrapping. Glyphs
        // that no entry names are in class 0.
        return glyph >= first && glyph - first < Word(classes + 4) ? Word(classes + 6 + 2 * (glyph - first)) : 0;
    }
    const auto record = FindRecord(classes + 2, 6, true, glyph);
    return record ? Word(*record + 4) : 0;
}

std::optional<int> KerningTable::FindIn(std::size_t subtable, std::size_t left, std::size_t right) const {
    const std::size_t leftFormat = Word(subtable + 4);
    const auto index = CoverageIndex(subtable + Word(subtable + 2), left);
    if (!index || (leftFormat & XAdvanceBit) == 0) {
        return std::nullopt;
    }
    // The right glyph's values are never read, but their size counts towards the stride.
    const std::size_t valuesSize = ValueSize(leftFormat) + ValueSize(Word(subtable + 6));
    // Fields lie in the order of their bits, so only those of the bits below the advance come
    // before it: 2 bytes in for format 5.
    const std::size_t advanceAt = ValueSize(leftFormat & (XAdvanceBit - 1));

    if (Word(subtable) == 1) {
        const auto pair = FindRecord(subtable + Word(subtable + 10 + 2 * *index), 2 + valuesSize, false, right);
        if (!pair) {
            return std::nullopt;
        }
        // The cast restores the sign: 0xFFEC is -20.
        return static_cast<std::int16_t>(Word(*pair + 2 + advanceAt));
    }
    const std::size_t row = ClassOf(subtable + Word(subtable + 8), left);
    const std::size_t column = ClassOf(subtable + Word(subtable + 10), right);
    // The matrix runs row by row: with 10 right classes and 2 bytes a cell, row 2 and column 3 lie
    // 46 bytes in.
    return static_cast<std::int16_t>(
        Word(subtable + 16 + (row * Word(subtable + 14) + column) * valuesSize + advanceAt));
}

} // namespace tolvane
