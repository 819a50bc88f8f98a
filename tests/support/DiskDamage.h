#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolvane {

/// A place in a file that a failing disk spoils: the file cut at `from`, or the bytes from `from` to `to` zeroed.
struct DiskDamage {
    std::size_t from = 0;
    std::size_t to = 0;
    bool cut = false;

    std::vector<std::uint8_t> Applied(std::vector<std::uint8_t> bytes) const {
        if (cut) {
            bytes.resize(std::min(from, bytes.size()));
        } else {
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, bytes.size())),
                      bytes.begin() + static_cast<std::ptrdiff_t>(std::min(to, bytes.size())), 0);
        }
        return bytes;
    }
};

} // namespace tolvane
