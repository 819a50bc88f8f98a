/*
 * Builds a version 4 UUID from random_device: the literal 4 marks the version, 0x8000 the variant.
 */
#include "engine/core/Uuid.h"

#include <fmt/format.h>

#include <random>

namespace tolvane {

std::string NewUuid() {
    std::random_device bits;
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:04x}{:08x}", bits(), bits() & 0xFFFF, bits() & 0xFFF,
                       0x8000 | (bits() & 0x3FFF), bits() & 0xFFFF, bits());
}

} // namespace tolvane
