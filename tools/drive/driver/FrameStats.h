#pragma once

#include "engine/core/FrameWork.h"
#include "engine/render/OverlayPass.h"

#include <chrono>
#include <string>
#include <vector>

namespace tolvane {

/// What frames cost.
class FrameStats {
public:
    /// One frame, for a trace.
    struct Record {
        double ms = 0.0;
        double simulationMs = 0.0;
        double cpuMs = -1.0; // of the main thread; below 0 when it was not timed
        DrawStats drawn;
        FrameWork::Sums work;
    };

    struct Summary {
        int frames = 0;
        double meanMs = 0.0;
        double medianMs = 0.0;
        double p99Ms = 0.0;
        double maxMs = 0.0;
        // How the longest frame split between simulating and drawing, and what it did besides its usual work, as
        // FrameWork describes it.
        std::string longestWork;
        double medianCpuMs = 0.0; // of the main thread, which a busy machine hardly moves; of every 16th undrawn frame
        double medianSimulationMs = 0.0; // the frame's update, before it is drawn
        double triangles = 0.0;          // this and the next three are means
        double draws = 0.0;
        double vertices = 0.0;
        double allocationsPerFrame = 0.0;
        double medianAllocations = 0.0; // a frame
        int errorsLogged = 0;
        double residentMb = 0.0;
        std::vector<Record> records; // each frame's, in order, while KeepRecords is on
    };

    /// The main thread's calls of operator new, in a program that counts them.
    static inline thread_local std::uint64_t allocations = 0;

    FrameStats();

    /// Frames that draw nothing have their processor time taken one in `UndrawnCpuSampling`.
    void BeginFrame(bool drawn);
    /// Between the game's frame and its drawing, to tell the two apart in the longest frame.
    void EndSimulation();
    void EndFrame(const DrawStats& drawn);
    /// Sums up, and starts anew.
    Summary Take();
    /// Whether each frame is kept whole for the next Take, as well as summed.
    void KeepRecords(bool on) { _keepsRecords = on; }

    static constexpr std::size_t UndrawnCpuSampling = 16;

private:
    std::chrono::steady_clock::time_point _frameStart;
    std::chrono::steady_clock::time_point _simulationEnd;
    std::uint64_t _allocationsAtFrameStart = 0;
    std::vector<double> _frameMs;
    std::vector<double> _simulationMs;
    double _longestMs = 0.0;
    std::string _longestWork;
    double _cpuAtFrameStart = 0.0;
    bool _timesCpu = false;
    std::vector<double> _frameCpuMs;
    std::vector<std::uint64_t> _frameAllocations;
    Summary _totals;
    bool _keepsRecords = false;
    int _errorsBefore;
};

} // namespace tolvane
