#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tolvane {

/// The pair adjustments of an OpenType GPOS table, where Inter keeps its kerning and FreeType does not look.
class KerningTable {
public:
    KerningTable() = default;
    explicit KerningTable(std::vector<std::uint8_t> gpos);

    /// What to add to the left glyph's advance, in font units.
    int Find(std::uint16_t left, std::uint16_t right) const;

private:
    /// Reads past the end give 0, which every structure takes as "empty".
    std::size_t Word(std::size_t at) const;
    std::optional<std::size_t> FindRecord(std::size_t countAt, std::size_t stride, bool isRange,
                                          std::size_t glyph) const;
    std::optional<std::size_t> CoverageIndex(std::size_t coverage, std::size_t glyph) const;
    std::size_t ClassOf(std::size_t classes, std::size_t glyph) const;
    std::optional<int> FindIn(std::size_t subtable, std::size_t left, std::size_t right) const;

    std::vector<std::uint8_t> _bytes;
    std::vector<std::size_t> _subtables;
};

} // namespace tolvane
