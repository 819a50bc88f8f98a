#pragma once

namespace tolvane {

/// When the allocator hands freed memory back to the system. Two settings, for the two ways the game uses its heap.
namespace HeapThresholds {

/// While a scene is built from large temporary buffers: every block over 128 KB is mapped on its own and every free
/// top of a heap over that goes back at once, so that what a build no longer needs does not linger.
void ForBuilding();

/// While a scene stands: blocks up to 4 MB come from the heaps, which keep up to that much free at their tops. The
/// driver's threads allocate and free their buffers of vertices draw by draw, and with the building thresholds each
/// free handed their pages back and the next draw faulted them in again.
void ForStandingScene();

} // namespace HeapThresholds

} // namespace tolvane
