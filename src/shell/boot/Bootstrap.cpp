/*
 * Runs the boot as one fixed sequence. The save, the milestones and the runtime UI come first;
 * then the ads are started, and analytics, the service layer and the remote config are awaited one
 * after another before the ad policy and the banner. A missing analytics service, config service
 * or ad policy is logged and passed over, but a missing MediationAdService throws and ends the
 * run. The user id is handed out last, once the managers exist.
 */
#include "shell/boot/Bootstrap.h"

#include "engine/async/Wait.h"
#include "engine/core/Provider.h"
#include "engine/core/Time.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "monetization/ads/AppOpenAdController.h"
#include "monetization/ads/IAdConfigProvider.h"
#include "monetization/ads/MediationAdService.h"
#include "monetization/analytics/AnalyticsService.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "services/analytics/ServiceLayer.h"
#include "services/device/Device.h"
#include "shell/boot/ConnectionWatcher.h"
#include "shell/remoteconfig/IVarnexConfigService.h"
#include "shell/save/SaveManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "vehicles/physics/Vexo_Settings.h"

#include <locale>

namespace tolvane {
namespace {

constexpr int AnalyticsBudgetSeconds = 5;
constexpr float AdBudgetSeconds = 8.0f;

// Turns a missing service into an exception that names its type, for steps that can't go on
// without it. The caller decides whether that ends the boot, as for the ads, or just one step, as
// for the user id.
template <class Service>
Service& Require() {
    Service* service = ServiceLocator::GetService<Service>();
    if (!service) {
        throw std::runtime_error(fmt::format("There is no {}.", TypeName<Service>()));
    }
    return *service;
}

void EnableTouchControlsOnPhones() {
    // The flag is only ever switched on here, so on other devices the settings keep the value they
    // had.
    if (const auto vehicles = Vexo_Settings::Instance(); vehicles && Provider<Device>::Get().IsMobile()) {
        vehicles->mobileControllerEnabled = true;
    }
}

Task<> StartAnalyticsAsync() {
    auto* analytics = ServiceLocator::TryGetService<AnalyticsService>();
    if (!analytics) {
        Log::Error("[GameInitializer] The analytics service is missing from the main scope.");
        co_return;
    }
    // False means just that the budget ran out. Initialisation that ends in time can still have
    // failed, which is why IsInitialized is asked separately.
    const bool inTime = co_await EndsWithin(analytics->InitializeAsync(), AnalyticsBudgetSeconds);
    if (!inTime) {
        Log::Error("[GameInitializer] The analytics dependency check did not complete within {} s, so analytics is not "
                   "initialised yet.",
                   AnalyticsBudgetSeconds);
    } else if (!analytics->IsInitialized()) {
        Log::Error(
            "[GameInitializer] Analytics initialisation finished without succeeding: dependency resolution failed.");
    }
}

Task<> StartServiceLayerAsync() {
    try {
        // A layer that is already up is left as it is. An exception from the lookup or the start
        // is caught below, so that the remote config still gets its turn.
        if (ServiceLayer& layer = Provider<ServiceLayer>::Get(); !layer.IsInitialized()) {
            co_await layer.InitializeAsync("production");
        }
    } catch (const std::exception& error) {
        Log::Error("[GameInitializer] The service layer failed to start: {}", error.what());
    }
}

Task<> FetchRemoteConfigAsync() {
    try {
        auto* config = ServiceLocator::TryGetService<IVarnexConfigService>();
        if (!config) {
            Log::Error("[GameInitializer] IVarnexConfigService not found in scope.");
            co_return;
        }
        co_await config->InitializeAsync();
        if (!config->IsReady()) {
            Log::Error("[GameInitializer] Varnex config did not resolve; consumers will use cache/fallback.");
        }
        // Reached even when the config isn't ready, but not when its initialisation threw.
        SaveManager::GrantVarnexFreeVehicles(config);
    } catch (const std::exception& error) {
        Log::Error("[GameInitializer] Varnex config init failed: {}", error.what());
    }
}

void StartAdPolicy() {
    if (auto* policy = ServiceLocator::TryGetService<IAdConfigProvider>()) {
        policy->Initialize();
    } else {
        Log::Error("[GameInitializer] IAdConfigProvider not found in scope.");
    }
}

/// When the ads are late the boot goes on, and the banner comes with them.
Task<> ShowBottomBannerAsync(MediationAdService* ads) {
    // The limit is checked once a frame, so the wait ends on the first frame after the 8 s have
    // passed, or as soon as the ads are found ready.
    const double deadline = Time::PreciseNow() + AdBudgetSeconds;
    while (!ads->IsInitialized() && Time::PreciseNow() < deadline) {
        co_await NextFrame();
    }
    const auto showBanner = [ads] { ads->ShowBanner(BannerPlacement::GameplayBottom); };
    // The loop can end for either reason, so the state decides and not the clock: ads that got
    // ready on the very last frame still show their banner at once.
    if (ads->IsInitialized()) {
        showBanner();
    } else {
        Log::Error("AdInitTimeout");
        // The callback holds its own copy of the pointer, so it can run long after this coroutine
        // has ended.
        ads->OnInitialized.Add(showBanner); // raised once at most
    }
}

// Keeps a manager that is already there, and otherwise gives a new one an object named after its
// type, in brackets.
template <class Manager>
void CreateIfMissing() {
    if (!Manager::Exists()) {
        SceneObject::Create(fmt::format("[{}]", TypeName<Manager>())).template AddComponent<Manager>();
    }
}

void SetUserIdForServices() {
    const std::string id = SaveManager::UserId();
    // The steps capture the id by reference, which holds because they all run before this function
    // returns.
    const std::function<void()> steps[] = {
        [&] { Provider<ServiceLayer>::Get().SetExternalUserId(id); },
        [&] { Require<AnalyticsService>().SetUserId(id); },
        [&] { Require<MediationAdService>().SetUserId(id); },
    };
    for (const auto& step : steps) {
        // Each step has its own guard, so a service that is missing or throws doesn't keep the id
        // from those after it.
        try {
            step();
        } catch (const std::exception& error) {
            Log::Error("[GameInitializer] A service did not take the user id: {}", error.what());
        }
    }
}

} // namespace

Task<> RunBootstrapAsync(ProgressSink progress) {
    EnableTouchControlsOnPhones();
    SaveManager::Initialize();
    DistanceMilestoneManager::Initialize();
    co_await NextFrame();
    ReportProgress(progress, 0.2f);

    Time::SetScale(1.0f);
    Provider<Device>::Get().SetKeepAwake(true);
    // Numbers are written and read with a dot and without grouping, whatever a library may have set.
    std::locale::global(std::locale::classic());
    RuntimeUI::Init();
    ReportProgress(progress, 0.6f);

    auto& ads = Require<MediationAdService>();
    // Initialisation may still be going on when this returns. It has the three awaits below as a
    // head start, since the 8 s budget begins only in ShowBottomBannerAsync.
    ads.Initialize(true);
    co_await StartAnalyticsAsync();
    co_await StartServiceLayerAsync();
    co_await FetchRemoteConfigAsync();
    StartAdPolicy();
    co_await ShowBottomBannerAsync(&ads);

    CreateIfMissing<AppOpenAdController>();
    CreateIfMissing<ConnectionWatcher>();
    MultiplayerManager::CreateIfMissing();
    SetUserIdForServices();
}

} // namespace tolvane
