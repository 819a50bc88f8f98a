/*
 * Polls in a detached coroutine, first after five seconds and then at the same interval, until
 * there is an id to copy; it then sets the property once and ends.
 */
#include "monetization/analytics/AttributionIdObtainer.h"

#include "engine/async/Wait.h"
#include "engine/core/Provider.h"
#include "foundation/scopes/ServiceLocator.h"
#include "monetization/analytics/AnalyticsService.h"
#include "services/analytics/AttributionBackend.h"

namespace tolvane::AttributionIdObtainer {
namespace {

constexpr float PollSeconds = 5.0f;

Task<> CopyIdAsync() {
    for (;;) {
        co_await Delay(PollSeconds);
        const std::string id = Provider<AttributionBackend>::Get().AttributionId();
        auto* analytics = id.empty() ? nullptr : ServiceLocator::GetService<AnalyticsService>();
        // While analytics is still starting, or has failed to start, the loop goes on waiting
        // without a limit on attempts.
        if (analytics && analytics->IsInitialized() && !analytics->IsInitializedWithError()) {
            analytics->SetUserProperty("mmp_id", id);
            co_return;
        }
    }
}

} // namespace

void Initialize() {
    CopyIdAsync().Forget();
}

} // namespace tolvane::AttributionIdObtainer
