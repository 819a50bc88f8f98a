#include "engine/storage/DatabaseSalvage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <utility>

namespace tolvane::salvage {
namespace {

// The database file's own numbers: its header, the kinds of b-tree page and the sizes a page may have.
constexpr std::string_view Magic{"SQLite format 3\0", 16};
constexpr std::size_t FileHeaderSize = 100;
constexpr std::uint8_t IndexInterior = 2;
constexpr std::uint8_t TableInterior = 5;
constexpr std::uint8_t IndexLeaf = 10;
constexpr std::uint8_t TableLeaf = 13;
constexpr std::uint32_t MinPageSize = 512;
constexpr std::uint32_t MaxPageSize = 65536;
constexpr std::uint32_t MinUsableSize = 480;
constexpr std::uint32_t Utf8 = 1;
constexpr int SchemaColumns = 5; // type, name, table name, root page, statement
/// Deeper than any tree a file of 2^32 pages can hold.
constexpr int MaxDepth = 40;

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value = (value << 8) | bytes[offset + i];
    }
    return value;
}

/// Nothing when the bytes end first.
std::optional<std::uint64_t> ReadVarint(std::span<const std::uint8_t> bytes, std::size_t& offset) {
    std::uint64_t value = 0;
    for (int i = 0; i < 9; ++i) {
        if (offset >= bytes.size()) {
            return std::nullopt;
        }
        const std::uint8_t byte = bytes[offset++];
        if (i == 8) {
            return (value << 8) | byte;
        }
        value = (value << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

/// One column of a record from its serial type. Nothing when the bytes end first or the type is reserved.
std::optional<Value> ReadColumn(std::uint64_t type, std::span<const std::uint8_t> body, std::size_t& offset) {
    static constexpr std::array<std::size_t, 7> IntegerSizes{0, 1, 2, 3, 4, 6, 8};
    if (type == 0) {
        return Value();
    }
    if (type == 8 || type == 9) {
        return Value(static_cast<std::int64_t>(type - 8));
    }
    if (type == 10 || type == 11) {
        return std::nullopt;
    }
    const std::size_t size = type <= 6 ? IntegerSizes[type] : type == 7 ? 8 : (type - 12) / 2;
    if (type >= 12 && (type - 12) / 2 > body.size()) {
        return std::nullopt; // before the size can overflow the sum below
    }
    if (offset + size > body.size()) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> bytes = body.subspan(offset, size);
    offset += size;
    if (type <= 7) {
        std::uint64_t bits = 0;
        for (const std::uint8_t byte : bytes) {
            bits = (bits << 8) | byte;
        }
        if (type == 7) {
            return Value(std::bit_cast<double>(bits));
        }
        const unsigned unused = 64 - 8 * static_cast<unsigned>(size);
        return Value(static_cast<std::int64_t>(bits << unused) >> unused); // sign-extended
    }
    if (type % 2 == 1) {
        return Value(std::string(bytes.begin(), bytes.end()));
    }
    return Value(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

/// How many bytes a column of that serial type takes; nothing for the reserved types.
std::optional<std::uint64_t> ColumnSize(std::uint64_t type) {
    static constexpr std::array<std::uint64_t, 12> Sizes{0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    if (type == 10 || type == 11) {
        return std::nullopt;
    }
    return type < 12 ? Sizes[type] : (type - 12) / 2;
}

/// The columns of a whole record, whose header may take at most `largestHeader` bytes. Nothing when any of them can't
/// be read. The sizes are checked against the payload before any value is made, so that a wrong start costs little.
std::optional<std::vector<Value>> ReadRecord(std::span<const std::uint8_t> payload,
                                             std::uint64_t largestHeader = UINT64_MAX) {
    std::size_t offset = 0;
    const std::optional<std::uint64_t> headerSize = ReadVarint(payload, offset);
    if (!headerSize || *headerSize < offset || *headerSize > payload.size() || *headerSize > largestHeader) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> header = payload.first(*headerSize);
    std::vector<std::uint64_t> types;
    std::uint64_t bodySize = 0;
    while (offset < header.size()) {
        const std::optional<std::uint64_t> type = ReadVarint(header, offset);
        const std::optional<std::uint64_t> size = type ? ColumnSize(*type) : std::nullopt;
        if (!size || *size > payload.size() - header.size() - bodySize) {
            return std::nullopt;
        }
        bodySize += *size;
        types.push_back(*type);
    }
    if (header.size() + bodySize != payload.size()) {
        return std::nullopt; // the record says it is shorter than its cell: one of the two is wrong
    }
    std::vector<Value> columns;
    std::size_t bodyOffset = header.size();
    for (const std::uint64_t type : types) {
        std::optional<Value> column = ReadColumn(type, payload, bodyOffset);
        if (!column) {
            return std::nullopt;
        }
        columns.push_back(std::move(*column));
    }
    return columns;
}

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> file) : _file(file) {
        ReadHeader();
        if (_pageSize == 0) {
            GuessPageSize();
        }
        if (_pageSize != 0) {
            _pageCount = static_cast<std::uint32_t>(
                std::min<std::size_t>((_file.size() + _pageSize - 1) / _pageSize, UINT32_MAX));
            _taken.assign(_pageCount + 1, false);
            _walked.assign(_pageCount + 1, false);
            _overflow.assign(_pageCount + 1, false);
            MarkFreePages();
        }
    }

    Table ReadTable(std::string_view name, int columnCount) {
        Table table;
        if (_pageSize == 0 || !_textIsUtf8) {
            return table;
        }
        std::optional<std::uint32_t> root;
        for (const Row& entry : WalkTree(1, SchemaColumns, table)) {
            const auto* kind = std::get_if<std::string>(&entry.columns[0]);
            const auto* entryName = std::get_if<std::string>(&entry.columns[1]);
            const auto* page = std::get_if<std::int64_t>(&entry.columns[3]);
            if (!kind || !entryName || !page || *page < 1 || *page > _pageCount) {
                continue;
            }
            const auto number = static_cast<std::uint32_t>(*page);
            if (*kind == "table" && *entryName == name && !root) {
                root = number;
            } else {
                Table ignored;
                WalkTree(number, -1, ignored); // so that their pages are not taken for the table's
            }
        }
        if (root) {
            table.foundInSchema = true;
            table.rows = WalkTree(*root, columnCount, table);
        }
        // Pages that only the damage cut off from their tree, and pages whose own header it spoilt.
        for (std::uint32_t page = 2; page <= _pageCount; ++page) {
            if (_taken[page] || _walked[page] || _overflow[page]) {
                continue;
            }
            const std::uint8_t type = PageType(page);
            std::vector<Row> rows;
            if (type == TableLeaf) {
                rows = ReadLeaf(page, columnCount);
            }
            if (rows.empty() && type != TableInterior && type != IndexInterior && type != IndexLeaf) {
                rows = SearchForCells(page, columnCount);
            }
            if (!rows.empty()) {
                _walked[page] = true;
                ++table.pagesRead;
                std::ranges::move(rows, std::back_inserter(table.rows));
            }
        }
        return table;
    }

private:
    void ReadHeader() {
        if (_file.size() < FileHeaderSize || !std::equal(Magic.begin(), Magic.end(), _file.begin())) {
            return;
        }
        const std::uint32_t stored = BigEndian(_file, 16, 2);
        const std::uint32_t pageSize = stored == 1 ? MaxPageSize : stored;
        const std::uint32_t reserved = _file[20];
        if (pageSize < MinPageSize || pageSize > MaxPageSize || !std::has_single_bit(pageSize) ||
            pageSize - reserved < MinUsableSize) {
            return;
        }
        const std::uint32_t encoding = BigEndian(_file, 56, 4);
        _pageSize = pageSize;
        _usable = pageSize - reserved;
        _headerIsSound = true;
        _textIsUtf8 = encoding == Utf8 || encoding == 0;
    }

    /// Without a header, the size under which the most cells read as whole records. No reserved bytes are assumed.
    void GuessPageSize() {
        std::size_t best = 0;
        for (const std::uint32_t size : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u}) {
            _pageSize = _usable = size;
            _pageCount = static_cast<std::uint32_t>(std::min<std::size_t>(_file.size() / size, UINT32_MAX));
            std::size_t cells = 0;
            for (std::uint32_t page = 2; page <= _pageCount; ++page) {
                if (PageType(page) == TableLeaf) {
                    cells += ReadLeaf(page, -1).size();
                }
            }
            if (cells > best) {
                best = cells;
                _guessed = size;
            }
        }
        _pageSize = _usable = _guessed;
        _pageCount = 0;
    }

    /// Only a sound header tells which pages are free; their rows were deleted and must not come back.
    void MarkFreePages() {
        if (!_headerIsSound) {
            return;
        }
        std::uint32_t trunk = BigEndian(_file, 32, 4);
        for (std::uint32_t steps = 0; trunk != 0 && trunk <= _pageCount && !_taken[trunk] && steps < _pageCount;
             ++steps) {
            _taken[trunk] = true;
            const std::span<const std::uint8_t> page = Page(trunk);
            if (page.size() < 8) {
                return;
            }
            const std::uint32_t leaves = std::min<std::uint32_t>(BigEndian(page, 4, 4), (page.size() - 8) / 4);
            for (std::uint32_t i = 0; i < leaves; ++i) {
                const std::uint32_t leaf = BigEndian(page, 8 + 4 * i, 4);
                if (leaf != 0 && leaf <= _pageCount) {
                    _taken[leaf] = true;
                }
            }
            trunk = BigEndian(page, 0, 4);
        }
    }

    /// Page `number` counted from 1, as much of it as the file holds.
    std::span<const std::uint8_t> Page(std::uint32_t number) const {
        const std::size_t start = static_cast<std::size_t>(number - 1) * _pageSize;
        if (number == 0 || start >= _file.size()) {
            return {};
        }
        return _file.subspan(start, std::min<std::size_t>(_pageSize, _file.size() - start));
    }

    std::size_t HeaderOffset(std::uint32_t number) const { return number == 1 ? FileHeaderSize : 0; }

    std::uint8_t PageType(std::uint32_t number) const {
        const std::span<const std::uint8_t> page = Page(number);
        const std::size_t at = HeaderOffset(number);
        return page.size() > at ? page[at] : 0;
    }

    /// How many cells the page's header says it holds.
    std::size_t CellCount(std::uint32_t number) const {
        const std::span<const std::uint8_t> page = Page(number);
        const std::size_t at = HeaderOffset(number);
        return page.size() >= at + 8 ? BigEndian(page, at + 3, 2) : 0;
    }

    /// Where each cell of a b-tree page starts; none when the page's header or cell pointers don't fit.
    std::vector<std::size_t> CellOffsets(std::uint32_t number) const {
        const std::span<const std::uint8_t> page = Page(number);
        const std::size_t at = HeaderOffset(number);
        if (page.size() < at + 12) {
            return {};
        }
        const std::uint8_t type = page[at];
        const std::size_t headerSize = type == TableInterior || type == IndexInterior ? 12 : 8;
        const std::size_t count = BigEndian(page, at + 3, 2);
        const std::size_t pointers = at + headerSize;
        const std::size_t end = std::min<std::size_t>(page.size(), _usable);
        if (pointers + 2 * count > end) {
            return {};
        }
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t cell = BigEndian(page, pointers + 2 * i, 2);
            if (cell >= pointers + 2 * count && cell < end) {
                offsets.push_back(cell);
            }
        }
        return offsets;
    }

    /// The rows of a table leaf page with `columnCount` columns (any count when it is negative).
    std::vector<Row> ReadLeaf(std::uint32_t number, int columnCount) const {
        const std::span<const std::uint8_t> page =
            Page(number).first(std::min<std::size_t>(Page(number).size(), _usable));
        std::vector<Row> rows;
        for (const std::size_t offset : CellOffsets(number)) {
            std::optional<std::pair<Row, std::size_t>> cell = ReadCell(page, offset);
            if (cell && (columnCount < 0 || std::cmp_equal(cell->first.columns.size(), columnCount))) {
                rows.push_back(std::move(cell->first));
            }
        }
        return rows;
    }

    /// The row of the table leaf cell at `offset`, and where the cell ends in its page. With `withinPage`, only a cell
    /// whose payload needs no overflow page; its record header may take at most `largestHeader` bytes.
    std::optional<std::pair<Row, std::size_t>> ReadCell(std::span<const std::uint8_t> page, std::size_t offset,
                                                        bool withinPage = false,
                                                        std::uint64_t largestHeader = UINT64_MAX) const {
        const std::optional<std::uint64_t> payloadSize = ReadVarint(page, offset);
        const std::optional<std::uint64_t> rowid = ReadVarint(page, offset);
        // Every byte of a payload lies somewhere in the file.
        if (!payloadSize || !rowid || *payloadSize > _file.size() || (withinPage && *payloadSize > _usable - 35)) {
            return std::nullopt;
        }
        std::optional<std::vector<Value>> columns;
        std::size_t end = offset;
        if (*payloadSize <= _usable - 35) {
            // All of it in this page: read where it stands.
            if (offset + *payloadSize > page.size()) {
                return std::nullopt;
            }
            end = offset + *payloadSize;
            columns = ReadRecord(page.subspan(offset, *payloadSize), largestHeader);
        } else if (const std::optional<std::vector<std::uint8_t>> payload =
                       ReadPayload(page, offset, *payloadSize, end)) {
            columns = ReadRecord(*payload, largestHeader);
        }
        if (!columns) {
            return std::nullopt;
        }
        return std::pair(Row{static_cast<std::int64_t>(*rowid), std::move(*columns)}, end);
    }

    /// A page whose header or cell pointers were spoilt still holds its cells, one after the other towards its end:
    /// every place in it is tried as the start of one. Only rows whose first column is text are believed, as a cell
    /// that starts by chance in other bytes seldom reads as a whole record of that shape; and only rows that need no
    /// overflow page, so that the search stays linear in the page whatever its bytes hold.
    std::vector<Row> SearchForCells(std::uint32_t number, int columnCount) const {
        const std::span<const std::uint8_t> whole = Page(number);
        const std::span<const std::uint8_t> page = whole.first(std::min<std::size_t>(whole.size(), _usable));
        std::vector<Row> rows;
        for (std::size_t offset = 8; offset + 3 <= page.size();) {
            // A record header holds its own size and a serial type of at most 9 bytes a column.
            std::optional<std::pair<Row, std::size_t>> cell =
                ReadCell(page, offset, true, 1 + 9 * static_cast<std::uint64_t>(std::max(columnCount, 0)));
            const std::string* first =
                cell && !cell->first.columns.empty() ? std::get_if<std::string>(&cell->first.columns[0]) : nullptr;
            if (!first || first->empty() || !std::cmp_equal(cell->first.columns.size(), columnCount)) {
                ++offset;
                continue;
            }
            rows.push_back(std::move(cell->first));
            offset = cell->second;
        }
        return rows;
    }

    /// A table leaf cell's payload of `size` bytes that starts at `offset` of its page, with its overflow pages.
    std::optional<std::vector<std::uint8_t>> ReadPayload(std::span<const std::uint8_t> page, std::size_t offset,
                                                         std::uint64_t size, std::size_t& cellEnd) const {
        const std::uint64_t usable = _usable;
        const std::uint64_t mostInPage = usable - 35;
        std::uint64_t inPage = size;
        if (size > mostInPage) {
            const std::uint64_t least = (usable - 12) * 32 / 255 - 23;
            const std::uint64_t spread = least + (size - least) % (usable - 4);
            inPage = spread <= mostInPage ? spread : least;
        }
        const bool overflows = inPage < size;
        if (offset + inPage + (overflows ? 4 : 0) > page.size()) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> payload(page.begin() + static_cast<std::ptrdiff_t>(offset),
                                          page.begin() + static_cast<std::ptrdiff_t>(offset + inPage));
        cellEnd = offset + inPage + (overflows ? 4 : 0);
        if (!overflows) {
            return payload;
        }
        std::uint32_t next = BigEndian(page, offset + inPage, 4);
        std::vector<std::uint32_t> chain;
        _chainMarks.resize(_pageCount + 1, 0);
        ++_chainMark;
        while (payload.size() < size) {
            if (next == 0 || next > _pageCount || _chainMarks[next] == _chainMark) {
                return std::nullopt; // a loop, or a page outside the file
            }
            _chainMarks[next] = _chainMark;
            chain.push_back(next);
            const std::span<const std::uint8_t> overflow = Page(next);
            const std::size_t chunk = std::min<std::uint64_t>(size - payload.size(), usable - 4);
            if (overflow.size() < 4 + chunk) {
                return std::nullopt;
            }
            payload.insert(payload.end(), overflow.begin() + 4,
                           overflow.begin() + 4 + static_cast<std::ptrdiff_t>(chunk));
            next = BigEndian(overflow, 0, 4);
        }
        for (const std::uint32_t page : chain) {
            if (page < _overflow.size()) {
                _overflow[page] = true; // content, not a page whose cells were lost
            }
        }
        return payload;
    }

    /// The rows of every leaf under `root` with `columnCount` columns, and none when it is negative; each page once.
    std::vector<Row> WalkTree(std::uint32_t root, int columnCount, Table& table) {
        std::vector<Row> rows;
        Walk(root, columnCount, 0, rows, table);
        return rows;
    }

    void Walk(std::uint32_t number, int columnCount, int depth, std::vector<Row>& rows, Table& table) {
        if (number == 0 || number > _pageCount || _walked[number] || _taken[number] || depth > MaxDepth) {
            return;
        }
        _walked[number] = true;
        const std::uint8_t type = PageType(number);
        if (type == TableLeaf) {
            ++table.pagesRead;
            std::vector<Row> leaf = ReadLeaf(number, -1);
            if (leaf.size() < CellCount(number)) {
                _walked[number] = false; // what its spoilt cell pointers hide is left to the search for cells
            }
            for (Row& row : leaf) {
                if (std::cmp_equal(row.columns.size(), columnCount)) {
                    rows.push_back(std::move(row));
                }
            }
            return;
        }
        if (type == IndexLeaf) {
            return;
        }
        if (type != TableInterior && type != IndexInterior) {
            ++table.pagesUnreadable;
            _walked[number] = false; // left to the search for cells
            return;
        }
        const std::span<const std::uint8_t> page = Page(number);
        if (page.size() < HeaderOffset(number) + 12) {
            ++table.pagesUnreadable;
            return;
        }
        ++table.pagesRead;
        for (const std::size_t cell : CellOffsets(number)) {
            if (cell + 4 <= page.size()) {
                Walk(BigEndian(page, cell, 4), columnCount, depth + 1, rows, table);
            }
        }
        Walk(BigEndian(page, HeaderOffset(number) + 8, 4), columnCount, depth + 1, rows, table);
    }

    std::span<const std::uint8_t> _file;
    std::uint32_t _pageSize = 0;
    std::uint32_t _usable = 0;
    std::uint32_t _pageCount = 0;
    std::uint32_t _guessed = 0;
    bool _headerIsSound = false;
    bool _textIsUtf8 = true;
    std::vector<bool> _taken;                       // free pages, which hold deleted rows
    std::vector<bool> _walked;                      // pages already read as part of a tree
    mutable std::vector<bool> _overflow;            // pages that hold the rest of a row read so far
    mutable std::vector<std::uint64_t> _chainMarks; // the last chain that went through each page
    mutable std::uint64_t _chainMark = 0;
};

} // namespace

Table ReadTable(std::span<const std::uint8_t> file, std::string_view name, int columnCount) {
    return Reader(file).ReadTable(name, columnCount);
}

} // namespace tolvane::salvage
