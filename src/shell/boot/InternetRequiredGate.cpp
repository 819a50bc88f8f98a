/*
 * Holds the caller behind a popup while the device reports no network, and polls until it reports
 * one. The boot path looks at the connection first and at the policy second, then uses the same
 * blocking routine that takes a reason and a freeze choice. A shared flag is raised only once a
 * popup exists, and callers that find it raised wait for it to fall.
 */
#include "shell/boot/InternetRequiredGate.h"

#include "engine/async/Wait.h"
#include "engine/core/Provider.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Time.h"
#include "foundation/scopes/ServiceLocator.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "services/device/Device.h"
#include "shell/remoteconfig/IVarnexConfigService.h"
#include "shell/remoteconfig/VarnexConfigCache.h"
#include "shell/remoteconfig/VarnexFlagKeys.h"
#include "ui/runtime/DynamicPopupBehaviour.h"
#include "ui/runtime/PopupBuilder.h"
#include "ui/runtime/RuntimeUI.h"

namespace tolvane::InternetRequiredGate {
namespace {

GameStatic<bool> isBlocking;

Ref<DynamicPopupBehaviour> ShowPopup() {
    RuntimeUI::Init();
    PopupBuilder popup = PopupBuilder::Build(PopupTitle, PopupBody, false);
    popup.AddActionButton(RetryButtonText, [] {
        // Retry doesn't end the hold by itself: it only tells the player that nothing has changed.
        // The polling loop notices the connection.
        if (!IsOnline()) {
            RuntimeUI::ShowToast(StillOfflineToast);
        }
    });
    return popup.Show();
}

/// Takes the popup down and thaws the game however it ends.
Task<> HoldUntilOnlineAsync(Ref<DynamicPopupBehaviour> popup, bool freezeGame, float interval,
                            CancellationToken token) {
    // Read before the freeze, so that a game running at 0.5 goes back to 0.5 and not to 1.
    const float timeScale = Time::Scale();
    // Runs on a cancelled wait too, when the delay below throws out of the loop.
    const ScopeExit release([&] {
        if (freezeGame) {
            Time::SetScale(timeScale);
        }
        if (popup) {
            popup->Close();
        }
        isBlocking = false;
    });
    isBlocking = true;
    if (freezeGame) {
        Time::SetScale(0.0f);
    }
    while (!IsOnline()) {
        // Unscaled, because a scaled delay would never end while the time scale is 0.
        co_await DelayUnscaled(interval, token);
    }
}

} // namespace

bool IsOnline() {
    return Provider<Device>::Get().IsOnline();
}

bool IsBlocking() {
    return *isBlocking;
}

OfflinePlayConfig ResolveConfig() {
    constexpr std::string_view Key = VarnexFlagKeys::OfflinePlayConfig;
    if (auto* service = ServiceLocator::TryGetService<IVarnexConfigService>(); service && service->IsReady()) {
        return *service->GetConfig<OfflinePlayConfig>(Key);
    }
    try {
        // A missing cache entry is parsed as the JSON text null, and a parse without a record
        // falls through to the fallback below.
        if (const auto cached = ParseFlagRecord<OfflinePlayConfig>(VarnexConfigCache::TryGet(Key).value_or("null"))) {
            return *cached;
        }
    } catch (const JsonError& error) {
        Log::Error("[InternetRequiredGate] Cached 'OfflinePlayConfig' is not valid JSON: {}", error.what());
    }
    return VarnexConfig::FallbackOrDefault<OfflinePlayConfig>(Key);
}

Task<> EnforceAtBootAsync(CancellationToken token) {
    if (IsOnline()) {
        co_return;
    }
    // The resolved config is handed on, so the recheck interval comes from the same policy that
    // decided to hold.
    if (const OfflinePlayConfig config = ResolveConfig(); !config.offlinePlayAllowed) {
        Log::Warning("[InternetRequiredGate] Device is offline and offline play is disabled; holding boot.");
        co_await BlockUntilOnlineAsync(ReasonBoot, false, config, token);
    }
}

Task<> BlockUntilOnlineAsync(std::string reason, bool freezeGame, std::optional<OfflinePlayConfig> config,
                             CancellationToken token) {
    if (IsBlocking()) {
        // This caller's reason, freeze choice and config go unused, and it reports no analytics of
        // its own.
        co_await WaitWhile(IsBlocking, token);
        co_return;
    }
    // An interval of 0 becomes 0.25 s, which keeps the loop from polling without pause; 60 becomes
    // 10 s.
    const float interval = math::Clamp((config ? *config : ResolveConfig()).recheckIntervalSeconds,
                                       MinRecheckIntervalSeconds, MaxRecheckIntervalSeconds);
    const Ref<DynamicPopupBehaviour> popup = ShowPopup();
    // Holding without a popup would leave the player stuck with no explanation. Neither the flag
    // nor the time scale has been touched yet.
    if (!popup) {
        Log::Error("[InternetRequiredGate] Internet-required pop-up could not be shown; letting play continue.");
        co_return;
    }

    const auto why = AnalyticsEventParameter::StringParam(reason);
    ReportAnalytics("internet_required_shown", {{"reason", why}});
    const double start = Time::Real();
    // A cancellation leaves from here, so the restored event is sent only after a real
    // reconnection.
    co_await HoldUntilOnlineAsync(popup, freezeGame, interval, token);
    const int seconds = math::RoundToInt(Time::Real() - start);
    Log::Info("[InternetRequiredGate] Connection restored after {}s ({}); resuming.", seconds, reason);
    ReportAnalytics("internet_required_restored",
                    {{"reason", why}, {"blocked_seconds", AnalyticsEventParameter::IntParam(seconds)}});
}

} // namespace tolvane::InternetRequiredGate
