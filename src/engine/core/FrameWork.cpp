/*
 * Keeps a running sum for each kind of work and puts such sums into words. A Timed measures its
 * own lifetime and passes it to Add when it is destroyed; Take hands the sums over and zeroes them
 * in one step, so a piece of work appears in one taking. Describe works on the sums it is given
 * and leaves the running ones alone. The running sums have no lock, so adding and taking must
 * share a thread.
 */
#include "engine/core/FrameWork.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace tolvane {

namespace {

FrameWork::Sums sums;

} // namespace

FrameWork::Timed::~Timed() {
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - _start;
    Add(_kind, spent.count(), _bytes);
}

void FrameWork::Add(Kind kind, double ms, std::size_t bytes) {
    Sum& sum = sums[static_cast<std::size_t>(kind)];
    ++sum.count;
    sum.ms += ms;
    sum.bytes += bytes;
}

FrameWork::Sums FrameWork::Take() {
    return std::exchange(sums, {});
}

const char* FrameWork::NameOf(Kind kind) {
    // In the order of `Kind`.
    constexpr std::array<const char*, static_cast<std::size_t>(Kind::Count)> names{
        "shader compiles", "slow draws",   "texture uploads",  "mesh uploads", "mesh refills", "static shadow maps",
        "driver waits",    "layouts made", "traffic sent out", "sounds made",  "saves written"};
    const auto index = static_cast<std::size_t>(kind);
    return index < names.size() ? names[index] : "?";
}

std::string FrameWork::Describe(const Sums& sums) {
    std::vector<std::size_t> order(sums.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices by their time and not the sums themselves, since the index is what NameOf
    // needs.
    std::ranges::sort(order, std::greater{}, [&](std::size_t kind) { return sums[kind].ms; });
    std::string text;
    for (const std::size_t kind : order) {
        const Sum& sum = sums[kind];
        if (sum.count == 0) {
            continue;
        }
        text += fmt::format("{}{} {}", text.empty() ? "" : ", ", sum.count, NameOf(static_cast<Kind>(kind)));
        if (sum.bytes > 0) {
            text += fmt::format(" {:.1f} MB", static_cast<double>(sum.bytes) / (1024.0 * 1024.0));
        }
        text += fmt::format(" {:.0f} ms", sum.ms);
    }
    return text;
}

} // namespace tolvane
