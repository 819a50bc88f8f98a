#pragma once

#include "driver/FrameStats.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tolvane {

/// Each frame of a drawn stretch with the processor time that the driver's threads spent in it, and what the long
/// frames share. The driver's GL thread and its pixel threads are found by name and read from the scheduler's counts
/// after every frame: a few reads of files kept open, some 20 µs.
class FrameTrace {
public:
    FrameTrace();
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    /// After each frame of the stretch, as the game's own record of it is taken.
    void AfterFrame();
    /// One line a frame, tab-separated with a header; `records` are the game's own of the same frames.
    void Write(const std::filesystem::path& file, const std::vector<FrameStats::Record>& records) const;
    /// What the frames above the 95th and the 99th percentile have in common, beside all frames: a small table.
    std::string DescribeTail(const std::vector<FrameStats::Record>& records) const;

    struct Threads {
        double glMs = 0.0;
        double pixelsMs = 0.0;
    };
    /// The driver's threads' time from this trace's start to the last frame it was told of.
    Threads SinceStart() const { return {_last.glMs - _start.glMs, _last.pixelsMs - _start.pixelsMs}; }

private:
    Threads Read();

    std::vector<int> _glFiles;
    std::vector<int> _pixelFiles;
    Threads _start;
    Threads _last;
    std::vector<Threads> _frames; // the time of each frame, from the end of the one before
};

} // namespace tolvane
