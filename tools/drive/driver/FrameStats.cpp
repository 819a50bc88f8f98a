#include "driver/FrameStats.h"

#include "engine/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <numeric>

namespace tolvane {
namespace {

double ResidentMegabytes() {
    double totalPages = 0.0;
    double residentPages = 0.0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

FrameStats::FrameStats() : _errorsBefore(Log::ErrorCount()) {}

void FrameStats::BeginFrame() {
    _allocationsAtFrameStart = allocations;
    _frameStart = std::chrono::steady_clock::now();
}

void FrameStats::EndFrame(const DrawStats& drawn) {
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - _frameStart;
    _frameAllocations.push_back(allocations - _allocationsAtFrameStart);
    _totals.allocationsPerFrame += static_cast<double>(_frameAllocations.back());
    _totals.triangles += drawn.triangles;
    _totals.draws += drawn.draws;
    _frameMs.push_back(spent.count());
}

FrameStats::Summary FrameStats::Take() {
    Summary summary = std::exchange(_totals, {});
    std::vector<double> times = std::exchange(_frameMs, {});
    std::vector<std::uint64_t> allocated = std::exchange(_frameAllocations, {});
    summary.frames = static_cast<int>(times.size());
    summary.errorsLogged = Log::ErrorCount() - _errorsBefore;
    _errorsBefore += summary.errorsLogged;
    summary.residentMb = ResidentMegabytes();
    if (!times.empty()) {
        std::ranges::sort(times);
        summary.meanMs = std::reduce(times.begin(), times.end()) / summary.frames;
        summary.medianMs = times[times.size() / 2];
        summary.p99Ms = times[times.size() * 99 / 100];
        summary.maxMs = times.back();
        summary.triangles /= summary.frames;
        summary.draws /= summary.frames;
        summary.allocationsPerFrame /= summary.frames;
        std::ranges::nth_element(allocated, allocated.begin() + static_cast<std::ptrdiff_t>(allocated.size() / 2));
        summary.medianAllocations = static_cast<double>(allocated[allocated.size() / 2]);
    }
    return summary;
}

} // namespace tolvane
