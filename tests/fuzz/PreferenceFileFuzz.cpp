// Feeds arbitrary bytes to the reader that salvages a damaged preference file, page by page. Half the inputs get a
// sound file header with small pages in front, so that the search goes straight to the b-tree pages behind it; the
// others are read as they are, header and all. scripts/fuzz runs it.

#include "FuzzUsage.h"
#include "engine/storage/DatabaseSalvage.h"

#include <cstdlib>
#include <cstring>
#include <vector>

TOLVANE_FUZZ_USAGE("PreferenceFileFuzz", "Feeds arbitrary bytes to the salvage of a damaged preference file.")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file;
    if (size > 4 && data[0] % 2 == 1) {
        file.assign(100, 0);
        std::memcpy(file.data(), "SQLite format 3", 16);
        file[16] = 0x02;         // 512-byte pages
        file[20] = data[1] % 33; // reserved bytes at each page's end
        file[35] = data[2] % 8;  // the first page of the free list
        file[39] = data[3] % 8;  // how many pages are free
        file[59] = 1;            // UTF-8
        data += 4;
        size -= 4;
    }
    file.insert(file.end(), data, data + size);
    for (const tolvane::salvage::Row& row : tolvane::salvage::ReadTable(file, "preferences", 2).rows) {
        if (row.columns.size() != 2) {
            std::abort(); // only rows of the table's shape
        }
    }
    return 0;
}
