#pragma once

#include "engine/core/Event.h"
#include "ui/widgets/TextWidget.h"

namespace tolvane {

namespace TolvaneHelpers {
class Timer;
}

enum class TimerFormat {
    Auto,     ///< the two largest fields: "02:05"
    Clock,    ///< "01:02:05", without days
    Short,    ///< the two largest units: "1h 2m"
    Verbose,  ///< "1h 0m 5s"
    FullText, ///< "1 hour 5 seconds"
};

/// Shows a time that is left, and can count it down. Being disabled stops the countdown for good.
class TimerTextWidget final : public TextWidget {
public:
    TimerFormat timerFormat = TimerFormat::Auto;

    /// After the text has come to zero.
    Event<> OnTimerCompleted;

    /// Does nothing when it would show what it last showed.
    void SetTimeText(double totalSeconds);
    void SetTime(double time) { SetTimeText(time); }

    /// Replaces a running countdown. One of no length completes inside the call.
    void StartTimer(std::int64_t timeInSeconds);
    /// Only the difference counts.
    void StartTimer(std::int64_t startTimestamp, std::int64_t endTimestamp);
    /// The text stays as it is.
    void StopTimer();

    /// Null when stopped; a completed countdown is kept until then.
    std::shared_ptr<TolvaneHelpers::Timer> GetTimer() const { return _timer; }
    /// 0 without a countdown.
    int GetRemainingTime() const;

private:
    struct Rendered {
        std::optional<std::int64_t> seconds;
        TimerFormat format = TimerFormat::Auto;
        std::string prefix;
        std::string suffix;
    };

    void OnDisable() override;
    void OnDestroy() override { StopTimer(); }
    void Start(double seconds);

    Transient<std::shared_ptr<TolvaneHelpers::Timer>> _timer;
    Transient<Rendered> _last;
    std::string _timeBuffer;
};

} // namespace tolvane
