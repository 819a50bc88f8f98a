#pragma once

namespace tolvane {

/// When a writer that the disk refused tries again, and which of its failures the log hears of.
///
/// A full disk stays full for minutes: a writer that tried every second would log a line a second and pay for each
/// try, while freeing space takes the player far longer than a few seconds of waiting. So the first retry is due after
/// `first` seconds, each later one after twice the wait before, never more than `longest` apart, and a write that goes
/// through starts over. Of a run of failures the log hears of the first, then of at most one every `longest` seconds
/// with the count since; and of the write that ends the run. A write that the player asks for (a pause, quitting) is
/// tried whether or not one is due.
///
/// Plain state, on the caller's thread: times are seconds on a clock that never jumps (`Time::Real` in the game).
class WriteRetry {
public:
    struct Tuning {
        double first = 1.0;    // s, from a failure to the first retry
        double longest = 60.0; // s, the longest wait between two tries, and between two log lines of one run
    };

    WriteRetry() = default;
    explicit WriteRetry(Tuning tuning) : _tuning(tuning) {}

    /// No failure waits for a retry, or its wait is over.
    bool IsDue(double now) const { return _failures == 0 || now >= _dueAt; }
    /// 0 when due.
    double SecondsUntilDue(double now) const { return IsDue(now) ? 0.0 : _dueAt - now; }

    /// A write was refused at `now`: the next is due after the wait. Returns how many refusals a log line should tell
    /// of now, this one included: 1 for the first of a run, more for a line that sums up those the log has not heard
    /// of; 0 when nothing is to be said.
    int Failed(double now);
    /// A write went through. Returns how many it followed that were refused: 0 when it ended no run of failures.
    int Succeeded();

private:
    Tuning _tuning;
    int _failures = 0;
    int _untold = 0;
    double _wait = 0.0;
    double _dueAt = 0.0;
    double _toldAt = 0.0;
};

} // namespace tolvane
