#pragma once

#include "engine/async/Task.h"
#include "foundation/singletons/SingletonComponent.h"

namespace tolvane {

/// Decides when an app-open ad may come: once while the garage first loads, and after a long stay in the background.
class AppOpenAdController final : public SingletonComponent<AppOpenAdController> {
public:
    static constexpr float ColdStartMaxHoldSeconds = 15.0f;

    /// Waits that long, in real time, for an ad to load, and shows it.
    Task<> ShowColdStartAsync(float fillWaitSeconds);
    /// Ends when the cold start has, and no later than ColdStartMaxHoldSeconds from now.
    Task<> WaitForColdStartAsync();

private:
    void OnCreate() override;
    void OnPause(bool paused) override { SetBackgrounded(paused); }
    void OnFocus(bool focused) override { SetBackgrounded(!focused); }

    void SetBackgrounded(bool backgrounded);
    bool MayShow() const;
    void TryShow(std::string placement);
    Task<> ShowAsync(std::string placement);

    std::optional<double> _backgroundedAtRealtime;
    bool _showInFlight = false;
    bool _coldStartResolved = false;
};

} // namespace tolvane
