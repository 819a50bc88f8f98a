/*
 * Formats a number of seconds into the label and lets a registered timer drive that text. `Start`
 * shows the time, drops the old timer, and subscribes to the new one before registering it;
 * updates come back through `SetTimeText`. That method compares its input with `_last`, so updates
 * within one second write nothing new. Disabling clears the remembered seconds, so the next time
 * is written even if it is the same.
 */
#include "ui/widgets/TimerTextWidget.h"

#include "foundation/timers/Timer.h"

#include <algorithm>
#include <array>

namespace tolvane {

namespace {

constexpr double LongestTime = 86400.0 * std::numeric_limits<int>::max();

struct Unit {
    std::int64_t count;
    std::string_view name; // its first letter is its short form
};

void WriteTime(std::string& text, std::int64_t total, TimerFormat format) {
    const std::array<Unit, 4> units{{{total / 86400, "day"},
                                     {total % 86400 / 3600, "hour"},
                                     {total % 3600 / 60, "minute"},
                                     {total % 60, "second"}}};
    // The search leaves out the seconds, so they are the result when every larger unit is zero,
    // and `largest` can always be read.
    const auto largest = std::find_if(units.begin(), units.end() - 1, [](const Unit& unit) { return unit.count > 0; });
    // Steps back to minutes when only seconds are left, so that `pair[1]` exists: 45 s is "0m 45s"
    // in the short format.
    const auto pair = std::min(largest, units.end() - 2);
    const auto out = std::back_inserter(text);

    switch (format) {
    case TimerFormat::Clock:
        fmt::format_to(out, "{:02}:{:02}:{:02}", units[1].count, units[2].count, units[3].count);
        break;
    case TimerFormat::Short:
        fmt::format_to(out, "{}{} {}{}", pair[0].count, pair[0].name[0], pair[1].count, pair[1].name[0]);
        break;
    case TimerFormat::Verbose:
        for (auto unit = largest; unit != units.end(); ++unit) {
            fmt::format_to(out, "{}{}{}", unit == largest ? "" : " ", unit->count, unit->name[0]);
        }
        break;
    case TimerFormat::FullText:
        for (auto unit = largest; unit != units.end(); ++unit) {
            // The largest unit is written even at zero, so a total of 0 gives "0 seconds".
            if (unit->count > 0 || unit == largest) {
                fmt::format_to(out, "{}{} {}{}", unit == largest ? "" : " ", unit->count, unit->name,
                               unit->count == 1 ? "" : "s");
            }
        }
        break;
    default:
        // The units follow the size of the time: "02:05" is minutes and seconds for 125 s, but
        // hours and minutes for 7500 s.
        fmt::format_to(out, "{:02}:{:02}", pair[0].count, pair[1].count);
    }
}

} // namespace

void TimerTextWidget::SetTimeText(double totalSeconds) {
    // The cap comes before the cast, because a double too large for the integer has no defined
    // conversion. NaN fails the comparison and gives 0, as negative times do.
    const std::int64_t seconds =
        totalSeconds > 0.0 ? static_cast<std::int64_t>(std::min(totalSeconds, LongestTime)) : 0;
    if (_last.seconds == seconds && _last.format == timerFormat && _last.prefix == prefix && _last.suffix == suffix) {
        return;
    }
    _last.seconds = seconds;
    _last.format = timerFormat;
    _last.prefix = prefix;
    _last.suffix = suffix;

    _timeBuffer = prefix;
    WriteTime(_timeBuffer, seconds, timerFormat);
    textLabel->SetText(_timeBuffer.append(suffix));
}

void TimerTextWidget::StartTimer(std::int64_t timeInSeconds) {
    Start(static_cast<double>(timeInSeconds));
}

void TimerTextWidget::StartTimer(std::int64_t startTimestamp, std::int64_t endTimestamp) {
    // Converted before the subtraction, which could overflow in integers.
    Start(static_cast<double>(endTimestamp) - static_cast<double>(startTimestamp));
}

void TimerTextWidget::StopTimer() {
    if (!_timer) {
        return;
    }
    TolvaneHelpers::Time::UnregisterTimer(_timer);
    // Others may hold the timer through `GetTimer`, so it can outlive this widget's interest in
    // it.
    _timer->OnStarted.Remove(this);
    _timer->OnUpdated.Remove(this);
    _timer->OnCompleted.Remove(this);
    _timer.reset();
}

int TimerTextWidget::GetRemainingTime() const {
    return _timer ? math::TruncateToInt(_timer->GetRemainingTime()) : 0;
}

void TimerTextWidget::OnDisable() {
    StopTimer();
    _last.seconds.reset();
}

void TimerTextWidget::Start(double seconds) {
    SetTimeText(seconds);
    StopTimer();
    _timer = std::make_shared<TolvaneHelpers::Timer>(seconds);
    _timer->OnStarted.Add(this, [this] { SetTimeText(_timer->GetRemainingTime()); });
    _timer->OnUpdated.Add(this, &TimerTextWidget::SetTimeText);
    _timer->OnCompleted.Add(this, [this] {
        // The text is set first, so a listener that sets another one is not overwritten.
        SetTimeText(0.0);
        OnTimerCompleted();
    });
    // Comes last, since a timer of no length completes inside this call and its handlers must
    // already be there.
    TolvaneHelpers::Time::RegisterTimer(_timer);
}

} // namespace tolvane
