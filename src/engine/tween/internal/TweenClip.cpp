/*
 * Turns a position in seconds into a loop number and a share of that loop, then gives the eased
 * share to the apply callback and the matching time to the parts, which do the same in turn.
 * MoveTo drives this: loops passed since the last call are closed one by one by FinishLoop before
 * Show presents the current one. Killing or orphaning can happen inside a callback, so that state
 * is checked again before the next one runs.
 */
#include "engine/tween/internal/TweenClip.h"

#include <algorithm>
#include <limits>
#include <ranges>
#include <utility>

namespace tolvane {
namespace {

constexpr double Never = std::numeric_limits<double>::infinity();

/// Durations and frame times are floats, so a sum of frames can fall a hair short of a whole duration.
constexpr double Tolerance = 1e-6; // s

} // namespace

double TweenClip::Length() const {
    return loops == Endless ? Never : delay + duration * loops;
}

bool TweenClip::IsOrphaned() const {
    return sequence ? sequence->IsOrphaned() : std::ranges::any_of(owners, std::logical_not());
}

void TweenClip::MoveTo(double position) {
    const bool atEnd = position + Tolerance >= Length();
    // A sequence keeps moving parts that are already over; returning here stops a finished part
    // from writing its end value over a later part's and from completing twice.
    if (_killed || (_finished && atEnd)) {
        return;
    }
    _position = position;
    _finished = atEnd;
    if (position + Tolerance < delay) {
        Rewind();
        return;
    }
    _entered = true;
    if (!std::exchange(_begun, true)) {
        Run(callbacks.begin);
    }

    // Tolerance lets in a position just short of the delay, hence the max. With delay 0.5,
    // duration 2 and 3 loops, position 3.5 gives 1.5: loop 1, half way through.
    const double loopsRun = duration > 0.0 ? std::max(position - delay, 0.0) / duration : 0.0;
    const long loop = atEnd ? loops - 1 : static_cast<long>(loopsRun);
    while (_loop < loop && !IsSilent()) {
        FinishLoop();
    }
    _loop = loop;

    const double share = atEnd ? 1.0 : loopsRun - static_cast<double>(loop);
    Show(IsReturning() ? 1.0 - share : share);
    if (atEnd) {
        Run(callbacks.looped);
        Run(callbacks.completed);
    }
}

void TweenClip::Abandon() {
    _killed = true;
    // Goes down even when this clip is already marked, because a Kill that threw may have left
    // parts alive.
    for (const Part& part : parts) {
        part.clip->Abandon();
    }
}

void TweenClip::Kill() {
    if (std::exchange(_killed, true)) {
        return;
    }
    for (const Part& part : parts) {
        part.clip->Kill();
    }
    if (callbacks.killed && !IsOrphaned()) {
        callbacks.killed();
    }
}

void TweenClip::FinishLoop() {
    Show(IsReturning() ? 0.0 : 1.0);
    Run(callbacks.looped);
    ++_loop;
    if (!backAndForth) {
        for (const Part& part : parts | std::views::reverse) {
            part.clip->_finished = false;
            part.clip->Rewind();
        }
    }
}

void TweenClip::Show(double share) {
    if (callbacks.apply && !IsSilent()) {
        callbacks.apply(Eased(ease, static_cast<float>(share)));
    }
    // Parts that animate one value must write in the order in which the time passes them.
    const auto move = [time = share * duration](const Part& part) { part.clip->MoveTo(time - part.start); };
    if (IsReturning()) {
        std::ranges::for_each(parts | std::views::reverse, move);
    } else {
        std::ranges::for_each(parts, move);
    }
}

void TweenClip::Rewind() {
    if (!std::exchange(_entered, false) || _killed) {
        return;
    }
    _loop = 0;
    // In reverse, so that of several parts animating one value the earliest writes its start value
    // last.
    for (const Part& part : parts | std::views::reverse) {
        part.clip->_finished = false;
        part.clip->Rewind();
    }
    if (callbacks.apply && !IsSilent()) {
        callbacks.apply(0.0f);
    }
}

void TweenClip::Run(const std::function<void()>& callback) const {
    if (callback && !IsSilent()) {
        callback();
    }
}

} // namespace tolvane
