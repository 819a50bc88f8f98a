/*
 * Adds up the time in focus and, after an idle stretch of TimeoutDuration, writes it to the
 * analytics service as current_duration. The idle wait restarts on creation, on each reported
 * event and on regained focus; it is cancelled on lost focus and on destruction.
 */
#include "monetization/analytics/SessionTimer.h"

#include "engine/async/Wait.h"
#include "engine/core/Time.h"
#include "foundation/scopes/ServiceLocator.h"
#include "monetization/analytics/AnalyticsService.h"

namespace tolvane {
namespace {

GameStatic<double> sessionTime; // a float would lose whole frames after some hours
GameStatic<bool> hasFocus;

} // namespace

float SessionTimer::SessionTime() {
    return static_cast<float>(*sessionTime);
}

void SessionTimer::SetSessionTimeProperty(IAnalyticsService& analytics) {
    analytics.SetUserProperty("current_duration", fmt::to_string(SessionTime()));
}

void SessionTimer::OnCreate() {
    SingletonComponent::OnCreate();
    ResetTimer();
    AnalyticsService::OnAnyEventReported.Add(this, &SessionTimer::ResetTimer);
}

void SessionTimer::OnDestroy() {
    SingletonComponent::OnDestroy();
    _timeout.Cancel();
}

void SessionTimer::OnFrame() {
    if (*hasFocus) {
        *sessionTime += Time::UnscaledDelta();
    }
}

void SessionTimer::OnFocus(bool focused) {
    hasFocus = focused;
    focused ? ResetTimer() : _timeout.Cancel();
}

void SessionTimer::ResetTimer() {
    WaitForIdleAsync(_timeout.Renew()).Forget();
}

Task<> SessionTimer::WaitForIdleAsync(CancellationToken token) {
    co_await Delay(TimeoutDuration, token);
    if (auto* analytics = ServiceLocator::TryGetService<IAnalyticsService>()) {
        SetSessionTimeProperty(*analytics);
        // Setting a property raises no OnAnyEventReported, so the next wait has to be started
        // here. Without a service the chain ends until an event or regained focus starts it again.
        ResetTimer();
    }
}

} // namespace tolvane
