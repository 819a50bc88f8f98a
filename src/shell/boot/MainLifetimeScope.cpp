/*
 * Binds the game's long-lived services to their interfaces, so that other code can look them up
 * without knowing the concrete types. The ad services are built by factories that resolve what
 * they depend on, with the remote configuration at the root of that chain.
 */
#include "shell/boot/MainLifetimeScope.h"

#include "monetization/ads/AdConfigProvider.h"
#include "monetization/ads/AdGatingService.h"
#include "monetization/ads/MediationAdService.h"
#include "monetization/analytics/AnalyticsService.h"
#include "monetization/analytics/AttributionService.h"
#include "shell/remoteconfig/VarnexConfigService.h"

namespace tolvane {

void MainLifetimeScope::OnCreate() {
    // The base class sets up first; then this object is made the instance and kept through scene
    // changes.
    LifetimeScopeWrapper::OnCreate();
    ForceSetInstance(this);
    Object().KeepAcrossScenes();
}

void MainLifetimeScope::Configure(Container& builder) {
    builder.Register<AttributionService, IMMPService>();
    builder.Register<AnalyticsService, IAnalyticsService>();
    builder.Register<VarnexConfigService, IVarnexConfigService>();
    // Resolving inside the factory puts the lookup off until the factory runs.
    builder.Register<AdConfigProvider, IAdConfigProvider>([](Container& services) {
        return std::make_shared<AdConfigProvider>(&services.Resolve<IVarnexConfigService>());
    });
    builder.Register<AdGatingService, IAdGatingService>(
        [](Container& services) { return std::make_shared<AdGatingService>(services.Resolve<IAdConfigProvider>()); });
    builder.Register<MediationAdService, IAdService>([](Container& services) {
        return std::make_shared<MediationAdService>(services.Resolve<IAdConfigProvider>(),
                                                    &services.Resolve<IAdGatingService>());
    });
}

} // namespace tolvane
