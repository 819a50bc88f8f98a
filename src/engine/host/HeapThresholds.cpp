#include "engine/host/HeapThresholds.h"

#include <malloc.h>

namespace tolvane {

namespace {

void Set(int bytes) {
    // Setting either fixes both, or the allocator would raise them by itself after the first large free.
    mallopt(M_TRIM_THRESHOLD, bytes);
    mallopt(M_MMAP_THRESHOLD, bytes);
}

} // namespace

void HeapThresholds::ForBuilding() {
    Set(128 * 1024);
}

void HeapThresholds::ForStandingScene() {
    // 1 MB still left some 90 faults a frame on the driver's GL thread while driving in the city; 4 MB left a few.
    Set(4 * 1024 * 1024);
}

} // namespace tolvane
