#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace tolvane {

/// Counts free driving, and after each interval of it runs a countdown and a forced interstitial. Time in menus, timed
/// events and online play doesn't count.
class CommercialBreakController final : public Component {
public:
    static constexpr int CountdownSeconds = 3;
    static constexpr int RetryAfterRefusedSeconds = 5;

    using CountdownPresenter = std::function<Task<>(int seconds)>;

    void Configure(CountdownPresenter countdownPresenter) { _countdownPresenter = std::move(countdownPresenter); }
    /// Starts or stops the clock, which keeps its count.
    void SetActive(bool active) { _isActive = active; }
    /// Runs a break now, past the interval and the caps, unless one is running.
    void TriggerBreakNow();

private:
    void OnFrame() override;

    Task<> RunBreakAsync();

    CountdownPresenter _countdownPresenter;
    float _activeSeconds = 0.0f;
    bool _isActive = false;
    bool _countdownActive = false;
};

} // namespace tolvane
