/*
 * Times frames and sums up what they cost. A frame is bracketed by BeginFrame, EndSimulation and
 * EndFrame, in that order; the last adds its figures to the lists and running totals. Take turns
 * these into averages, medians and a 99th percentile and empties them for the next stretch.
 */
#include "driver/FrameStats.h"

#include "engine/core/FrameWork.h"
#include "engine/core/Log.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <numeric>

namespace tolvane {
namespace {

// The first two fields of statm are the total and the resident size in pages: 25600 resident pages
// of 4096 bytes make 100 MB. If the file can't be read, the result is 0.
double ResidentMegabytes() {
    double totalPages = 0.0;
    double residentPages = 0.0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Counts the calling thread's work and not its waiting, so both readings of a frame must come from
// the same thread.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1e3 * static_cast<double>(now.tv_sec) + 1e-6 * static_cast<double>(now.tv_nsec);
}

} // namespace

FrameStats::FrameStats() : _errorsBefore(Log::ErrorCount()) {}

void FrameStats::BeginFrame(bool drawn) {
    _allocationsAtFrameStart = allocations;
    _frameStart = std::chrono::steady_clock::now();
    // The thread's clock is a system call of a microsecond or more, a hundredth of a frame that draws nothing.
    _timesCpu = drawn || _frameMs.size() % UndrawnCpuSampling == 0;
    // Take empties _frameMs, so the first frame after it has index 0 and is timed even if nothing
    // is drawn.
    if (_timesCpu) {
        _cpuAtFrameStart = ThreadCpuMs();
    }
    // A frame that doesn't reach EndSimulation then counts as 0 ms of simulation.
    _simulationEnd = _frameStart;
    FrameWork::Take(); // what came between frames is no frame's
}

void FrameStats::EndSimulation() {
    _simulationEnd = std::chrono::steady_clock::now();
}

void FrameStats::EndFrame(const DrawStats& drawn) {
    const auto end = std::chrono::steady_clock::now();
    const std::chrono::duration<double, std::milli> spent = end - _frameStart;
    // The difference is worked out before push_back may allocate, so the list's own growth isn't
    // charged to the frame.
    _frameAllocations.push_back(allocations - _allocationsAtFrameStart);
    _totals.allocationsPerFrame += static_cast<double>(_frameAllocations.back());
    _totals.triangles += drawn.triangles;
    _totals.draws += drawn.draws;
    _totals.vertices += drawn.vertices;
    _frameMs.push_back(spent.count());
    _simulationMs.push_back(std::chrono::duration<double, std::milli>(_simulationEnd - _frameStart).count());
    if (_timesCpu) {
        _frameCpuMs.push_back(ThreadCpuMs() - _cpuAtFrameStart);
    }
    const FrameWork::Sums work = FrameWork::Take();
    if (_keepsRecords) {
        // A CPU time of -1 marks a frame that wasn't timed.
        _totals.records.push_back(
            {spent.count(), _simulationMs.back(), _timesCpu ? _frameCpuMs.back() : -1.0, drawn, work});
    }
    if (spent.count() > _longestMs) {
        _longestMs = spent.count();
        const std::chrono::duration<double, std::milli> simulated = _simulationEnd - _frameStart;
        const std::string besides = FrameWork::Describe(work);
        const std::string cpu = _timesCpu ? fmt::format(", main thread {:.0f} ms", _frameCpuMs.back()) : "";
        // A frame whose main thread worked much less than it took waited: for the driver's threads, or a busy machine.
        _longestWork = fmt::format("simulating {:.0f} ms, drawing {:.0f} ms{}{}{}", simulated.count(),
                                   spent.count() - simulated.count(), cpu, besides.empty() ? "" : "; ", besides);
    }
}

FrameStats::Summary FrameStats::Take() {
    Summary summary = std::exchange(_totals, {});
    std::vector<double> times = std::exchange(_frameMs, {});
    std::vector<double> cpuTimes = std::exchange(_frameCpuMs, {});
    std::vector<double> simulationTimes = std::exchange(_simulationMs, {});
    std::vector<std::uint64_t> allocated = std::exchange(_frameAllocations, {});
    summary.frames = static_cast<int>(times.size());
    summary.errorsLogged = Log::ErrorCount() - _errorsBefore;
    // Moves the base up to the count just read, so an error is reported once.
    _errorsBefore += summary.errorsLogged;
    summary.residentMb = ResidentMegabytes();
    summary.longestWork = std::exchange(_longestWork, {});
    _longestMs = 0.0;
    // Without frames there is nothing to divide by or pick from, so these figures keep their
    // initial values.
    if (!times.empty()) {
        std::ranges::sort(times);
        summary.meanMs = std::reduce(times.begin(), times.end()) / summary.frames;
        summary.medianMs = times[times.size() / 2];
        // Rounds down and stays within the list: 200 frames give index 198, the second longest,
        // and 50 give 49, the longest.
        summary.p99Ms = times[times.size() * 99 / 100];
        summary.maxMs = times.back();
        // Only the middle element is needed, so a full sort is spared. With an even count it is
        // the upper of the two middle ones.
        std::ranges::nth_element(cpuTimes, cpuTimes.begin() + static_cast<std::ptrdiff_t>(cpuTimes.size() / 2));
        summary.medianCpuMs = cpuTimes[cpuTimes.size() / 2]; // the first frame is always timed
        std::ranges::nth_element(simulationTimes,
                                 simulationTimes.begin() + static_cast<std::ptrdiff_t>(simulationTimes.size() / 2));
        summary.medianSimulationMs = simulationTimes[simulationTimes.size() / 2];
        // Up to here these were sums over the frames; now they become averages per frame.
        summary.triangles /= summary.frames;
        summary.draws /= summary.frames;
        summary.vertices /= summary.frames;
        summary.allocationsPerFrame /= summary.frames;
        std::ranges::nth_element(allocated, allocated.begin() + static_cast<std::ptrdiff_t>(allocated.size() / 2));
        summary.medianAllocations = static_cast<double>(allocated[allocated.size() / 2]);
    }
    return summary;
}

} // namespace tolvane
