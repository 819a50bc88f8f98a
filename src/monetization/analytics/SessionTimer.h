#pragma once

#include "engine/async/Task.h"
#include "foundation/singletons/SingletonComponent.h"

namespace tolvane {

class IAnalyticsService;

/// Measures how long the game has had the focus in this process, and sends that as the user property
/// "current_duration" after every minute of game time without an analytics event.
class SessionTimer final : public SingletonComponent<SessionTimer> {
public:
    static constexpr int TimeoutDuration = 60; // s

    /// In seconds.
    static float SessionTime();
    static void SetSessionTimeProperty(IAnalyticsService& analytics);

    void ResetTimer();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnFocus(bool focused) override;

    Task<> WaitForIdleAsync(CancellationToken token);

    CancellationSource _timeout;
};

} // namespace tolvane
