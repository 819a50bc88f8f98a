#pragma once

#include "engine/math/Math.h"

#include <functional>

namespace tolvane {

/// Hears how far a piece of work has come, from 0 to 1. May be empty.
using ProgressSink = std::function<void(float)>;

inline void ReportProgress(const ProgressSink& sink, float value) {
    if (sink) {
        sink(value);
    }
}

/// A sink that maps one piece of work onto its share of another sink.
class RangedProgress {
public:
    RangedProgress(ProgressSink inner, float start, float end)
        : _inner(std::move(inner)), _start(math::Clamp01(start)), _end(math::Clamp01(end)) {}

    float Start() const { return _start; }
    float End() const { return _end; }

    void Report(float value) const { ReportProgress(_inner, math::Lerp(_start, _end, value)); }
    void operator()(float value) const { Report(value); }

private:
    ProgressSink _inner;
    float _start;
    float _end;
};

} // namespace tolvane
