/*
 * Measures the CPU time that the driver's threads spend in each frame and sets it beside the
 * game's own frame records. The scheduler keeps running totals for each thread, so construction
 * takes a first reading and each later reading is stored as its difference from the one before.
 * Frames are matched to records by position alone: AfterFrame has to run once for each record, in
 * the same order, or the columns describe different frames. Write puts out the joined rows, and
 * DescribeTail averages them over all frames and over the slowest ones.
 */
#include "FrameTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>

namespace tolvane {
namespace {

using Kind = FrameWork::Kind;

// The numeric value of the kind is the index into `work`. The result refers into the record and
// lives no longer than it.
const FrameWork::Sum& SumOf(const FrameStats::Record& record, Kind kind) {
    return record.work[static_cast<std::size_t>(kind)];
}

/// The main thread's time in a frame that was neither the game's update nor the wait for the driver to finish the
/// frame before: sending this frame's scene, with whatever the driver made it wait there.
double SendingMs(const FrameStats::Record& record) {
    // Found as a remainder, so anything not counted elsewhere lands here: a frame of 20 ms with 5
    // ms of update and 8 ms of driver wait gives 7 ms.
    return record.ms - record.simulationMs - SumOf(record, Kind::DriverWait).ms;
}

// Reading at offset 0 leaves the file position alone, so one open descriptor gives fresh counts
// every frame. The first number in schedstat is the time spent on a CPU, and strtod stops at the
// space after it. One byte of the zeroed buffer is held back to end the text. A failed or empty
// read counts as 0.
double ReadNanoseconds(int file) {
    std::array<char, 64> text{};
    const ssize_t read = pread(file, text.data(), text.size() - 1, 0);
    return read > 0 ? std::strtod(text.data(), nullptr) : 0.0;
}

} // namespace

// Only threads that exist at this moment are found, so the driver must have started its threads
// before a trace is made.
FrameTrace::FrameTrace() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        const bool isGl = name.ends_with(":gl0");
        if (isGl || name.starts_with("llvmpipe-")) {
            // A thread that ended since the directory was listed fails to open and is left out.
            const int file = open((task.path() / "schedstat").c_str(), O_RDONLY | O_CLOEXEC);
            if (file >= 0) {
                (isGl ? _glFiles : _pixelFiles).push_back(file);
            }
        }
    }
    // Both start from the same reading: `_last` moves on with every frame, while `_start` stays
    // for SinceStart.
    _start = Read();
    _last = _start;
}

FrameTrace::~FrameTrace() {
    for (const int file : _glFiles) {
        close(file);
    }
    for (const int file : _pixelFiles) {
        close(file);
    }
}

// Totals since the threads began, turned from nanoseconds into milliseconds. The pixel threads are
// added together, so their sum can exceed the frame's own length: eight threads busy for 10 ms
// make 80 ms.
FrameTrace::Threads FrameTrace::Read() {
    Threads threads;
    for (const int file : _glFiles) {
        threads.glMs += 1e-6 * ReadNanoseconds(file);
    }
    for (const int file : _pixelFiles) {
        threads.pixelsMs += 1e-6 * ReadNanoseconds(file);
    }
    return threads;
}

// If the GL total goes from 120.0 to 123.5 ms, this frame is given 3.5 ms. Moving `_last` on
// afterwards makes the next frame begin where this one ended.
void FrameTrace::AfterFrame() {
    const Threads now = Read();
    _frames.push_back({now.glMs - _last.glMs, now.pixelsMs - _last.pixelsMs});
    _last = now;
}

void FrameTrace::Write(const std::filesystem::path& file, const std::vector<FrameStats::Record>& records) const {
    std::ofstream out(file);
    // The header, the format string and the arguments below must keep the same order. A column
    // added to one has to be added to all three, and nothing checks the header against the values.
    out << "frame\tms\tupdate_ms\tdriver_wait_ms\tsending_ms\tmain_cpu_ms\tgl_thread_ms\tpixel_threads_ms\ttriangles"
           "\tdraws\tnear_shadow_tiles\tfar_shadow_tiles\tshadow_tile_triangles\tstatic_shadow_ms\tmesh_uploads"
           "\tmesh_upload_bytes\tmesh_upload_ms\tmesh_refills\tmesh_refill_bytes\tmesh_refill_ms\ttexture_uploads"
           "\ttexture_upload_bytes\tshader_compiles\tshader_compile_ms\tslow_draws\tlayouts_made\ttraffic_sent_out"
           "\tsounds_made\tsaves_written\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const FrameStats::Record& record = records[i];
        // A record with no trace entry of its own gets zeros instead of a read past the end.
        const Threads threads = i < _frames.size() ? _frames[i] : Threads{};
        const auto sum = [&](Kind kind) { return SumOf(record, kind); };
        out << fmt::format(
            "{}\t{:.2f}\t{:.2f}\t{:.2f}\t{:.2f}\t{:.2f}\t{:.2f}\t{:.1f}\t{}\t{}\t{}\t{}\t{}\t{:.2f}\t{}\t{}"
            "\t{:.2f}\t{}\t{}\t{:.2f}\t{}\t{}\t{}\t{:.1f}\t{}\t{}\t{}\t{}\t{}\n",
            i, record.ms, record.simulationMs, sum(Kind::DriverWait).ms, SendingMs(record), record.cpuMs, threads.glMs,
            threads.pixelsMs, record.drawn.triangles, record.drawn.draws, record.drawn.nearShadowTiles,
            record.drawn.farShadowTiles, record.drawn.staticShadowTriangles, sum(Kind::StaticShadows).ms,
            sum(Kind::MeshUpload).count, sum(Kind::MeshUpload).bytes, sum(Kind::MeshUpload).ms,
            sum(Kind::MeshRefill).count, sum(Kind::MeshRefill).bytes, sum(Kind::MeshRefill).ms,
            sum(Kind::TextureUpload).count, sum(Kind::TextureUpload).bytes, sum(Kind::ShaderCompile).count,
            sum(Kind::ShaderCompile).ms, sum(Kind::SlowDraw).count, sum(Kind::LayoutMade).count,
            sum(Kind::TrafficSent).count, sum(Kind::SoundMade).count, sum(Kind::SaveWritten).count);
    }
}

std::string FrameTrace::DescribeTail(const std::vector<FrameStats::Record>& records) const {
    // Too few frames give no useful 99th percentile. The check also keeps `sorted` from being
    // empty below.
    if (records.size() < 100) {
        return "";
    }
    std::vector<double> sorted;
    for (const FrameStats::Record& record : records) {
        sorted.push_back(record.ms);
    }
    std::ranges::sort(sorted);
    // Multiplying before dividing matters in whole numbers, as 95 / 100 alone would be 0. With 250
    // frames the indices are 237 and 247, always below the size.
    const double p95 = sorted[sorted.size() * 95 / 100];
    const double p99 = sorted[sorted.size() * 99 / 100];

    const auto threadsOf = [&](std::size_t i) { return i < _frames.size() ? _frames[i] : Threads{}; };
    using Measure = std::function<double(std::size_t)>;
    const auto work = [&](Kind kind, bool before, bool ms) -> Measure {
        // The three settings are captured by value because the returned measure outlives this
        // call. With `before` set it looks at the previous frame, and the first frame, which has
        // none, counts as 0.
        return [&records, kind, before, ms](std::size_t i) {
            if (before && i == 0) {
                return 0.0;
            }
            const FrameWork::Sum& sum = SumOf(records[before ? i - 1 : i], kind);
            return ms ? sum.ms : static_cast<double>(sum.count);
        };
    };
    // Turns a measure into 0 or 100 for each frame, so that the plain mean taken below is a
    // percentage: 3 frames out of 12 average to 25.
    const auto share = [](Measure measure) -> Measure {
        return [measure](std::size_t i) { return measure(i) > 0.0 ? 100.0 : 0.0; };
    };
    struct Row {
        const char* what;
        Measure measure;
        const char* format;
    };
    // The rows about the frame before are there because the main thread can wait for the driver to
    // finish that frame, so its work may show up as this frame's length. A negative main-thread
    // CPU time is taken as 0 here, while Write prints it as it is.
    const Row rows[]{
        {"frame, ms", [&](std::size_t i) { return records[i].ms; }, "{:.1f}"},
        {"  the game's update", [&](std::size_t i) { return records[i].simulationMs; }, "{:.1f}"},
        {"  waiting for the frame before", work(Kind::DriverWait, false, true), "{:.1f}"},
        {"  sending this one", [&](std::size_t i) { return SendingMs(records[i]); }, "{:.1f}"},
        {"main thread's CPU, ms", [&](std::size_t i) { return std::max(records[i].cpuMs, 0.0); }, "{:.1f}"},
        {"GL thread's CPU, ms", [&](std::size_t i) { return threadsOf(i).glMs; }, "{:.1f}"},
        {"pixel threads' CPU, ms", [&](std::size_t i) { return threadsOf(i).pixelsMs; }, "{:.0f}"},
        {"triangles", [&](std::size_t i) { return records[i].drawn.triangles; }, "{:.0f}"},
        {"draws", [&](std::size_t i) { return records[i].drawn.draws; }, "{:.0f}"},
        {"% drawing fine shadow tiles", share([&](std::size_t i) { return records[i].drawn.nearShadowTiles; }),
         "{:.0f}"},
        {"% drawing coarse shadow tiles", share([&](std::size_t i) { return records[i].drawn.farShadowTiles; }),
         "{:.0f}"},
        {"  the frame before", share([&](std::size_t i) { return i > 0 ? records[i - 1].drawn.farShadowTiles : 0; }),
         "{:.0f}"},
        {"shadow tiles' triangles", [&](std::size_t i) { return records[i].drawn.staticShadowTriangles; }, "{:.0f}"},
        {"  the frame before", [&](std::size_t i) { return i > 0 ? records[i - 1].drawn.staticShadowTriangles : 0; },
         "{:.0f}"},
        {"% with first mesh uploads", share(work(Kind::MeshUpload, false, false)), "{:.0f}"},
        {"  the frame before", share(work(Kind::MeshUpload, true, false)), "{:.0f}"},
        {"mesh refills' main-thread ms", work(Kind::MeshRefill, false, true), "{:.2f}"},
        {"% with texture uploads", share(work(Kind::TextureUpload, false, false)), "{:.0f}"},
        {"% with shader compiles", share(work(Kind::ShaderCompile, false, false)), "{:.0f}"},
        {"  the frame before", share(work(Kind::ShaderCompile, true, false)), "{:.0f}"},
        {"% with slow draws", share(work(Kind::SlowDraw, false, false)), "{:.0f}"},
        {"% with layouts made", share(work(Kind::LayoutMade, false, false)), "{:.0f}"},
        {"% sending out traffic", share(work(Kind::TrafficSent, false, false)), "{:.0f}"},
        {"% making sounds", share(work(Kind::SoundMade, false, false)), "{:.0f}"},
        {"% writing saves", share(work(Kind::SaveWritten, false, false)), "{:.0f}"},
    };
    struct Group {
        std::string name;
        double from;
    };
    // The groups overlap: a frame at or above p99 is counted in all three. `counts` below has to
    // have as many entries as there are groups.
    const Group groups[]{
        {"all frames", 0.0}, {fmt::format(">= p95 {:.1f}", p95), p95}, {fmt::format(">= p99 {:.1f}", p99), p99}};
    std::string text = fmt::format("{:<34}", "means over the lap's frames");
    std::array<std::size_t, 3> counts{};
    for (std::size_t g = 0; g < std::size(groups); ++g) {
        // Each percentile is itself the time of some frame, so its group holds at least that one
        // and the means have something to divide by. Equal times can make a group larger than 5%
        // or 1%.
        counts[g] = static_cast<std::size_t>(std::ranges::count_if(
            records, [&](const FrameStats::Record& record) { return record.ms >= groups[g].from; }));
        text += fmt::format(" {:>17}", fmt::format("{} ({})", groups[g].name, counts[g]));
    }
    text += "\n";
    for (const Row& row : rows) {
        text += fmt::format("{:<34}", row.what);
        for (std::size_t g = 0; g < std::size(groups); ++g) {
            double total = 0.0;
            for (std::size_t i = 0; i < records.size(); ++i) {
                if (records[i].ms >= groups[g].from) {
                    total += row.measure(i);
                }
            }
            // The format comes from the row, so it can only be checked at run time. The number is
            // formatted first and then padded to the width of the group headings.
            text += fmt::format(" {:>17}", fmt::format(fmt::runtime(row.format), total / counts[g]));
        }
        text += "\n";
    }
    return text;
}

} // namespace tolvane
