#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// Reads what can still be read of a damaged SQLite database file, page by page, from its bytes alone: any bytes at
/// all, with every length and page number checked and every walk bounded. Any thread.
namespace tolvane::salvage {

using Value = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<std::uint8_t>>;

struct Row {
    std::int64_t rowid = 0;
    std::vector<Value> columns;
};

struct Table {
    /// Whole rows only: a row whose record or overflow chain is cut or spoilt is left out. Several rows may share a
    /// rowid when the damage left an old copy of a page in use; they come in page order.
    std::vector<Row> rows;
    /// The table's root was found in the schema, so that its tree could be walked. Without it (or besides it), every
    /// page that is none of the schema's, not free and holds rows of `columnCount` columns is taken as the table's.
    bool foundInSchema = false;
    int pagesRead = 0;
    int pagesUnreadable = 0;
};

/// The rows of the rowid table `name` that have `columnCount` columns, read from `file`.
Table ReadTable(std::span<const std::uint8_t> file, std::string_view name, int columnCount);

} // namespace tolvane::salvage
