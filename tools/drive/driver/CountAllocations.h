#pragma once

// Replaces operator new, so that FrameStats can count the game's allocations. Include it in one source file of a
// program. The address sanitizer has an operator new of its own, which is left in place.

#include "driver/FrameStats.h"

#include <cstdlib>
#include <new>

#if !__has_feature(address_sanitizer)

// NOLINTBEGIN(misc-definitions-in-headers)
void* operator new(std::size_t size) {
    ++tolvane::FrameStats::allocations;
    void* memory = std::malloc(size > 0 ? size : 1);
    return memory ? memory : throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
// NOLINTEND(misc-definitions-in-headers)

#endif
