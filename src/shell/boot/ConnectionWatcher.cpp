/*
 * Polls the connection until its token is cancelled, and hands over to InternetRequiredGate when
 * the policy asks for a block. The policy is read anew in each round, so a change counts from the
 * next one. Awaiting the gate stops the polling while the block stands.
 */
#include "shell/boot/ConnectionWatcher.h"

#include "engine/async/Wait.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "shell/boot/InternetRequiredGate.h"

namespace tolvane {
namespace {

bool MustBlock(const OfflinePlayConfig& policy) {
    const auto multiplayer = MultiplayerManager::Instance();
    return !policy.offlinePlayAllowed && policy.blockOnConnectionLost &&
           !(multiplayer && multiplayer->IsMultiplayerIntent()) && !InternetRequiredGate::IsOnline() &&
           !InternetRequiredGate::IsBlocking();
}

} // namespace

void ConnectionWatcher::OnCreate() {
    const bool isDuplicate = Exists();
    // The first instance is made to persist whatever its setting; a duplicate keeps its own value.
    isDontDestroyOnLoad = isDontDestroyOnLoad || !isDuplicate;
    SingletonComponent::OnCreate();
    if (!isDuplicate) {
        WatchAsync(Lifetime()).Forget();
    }
}

Task<> ConnectionWatcher::WatchAsync(CancellationToken token) {
    while (!token.IsCancelled()) {
        const OfflinePlayConfig policy = InternetRequiredGate::ResolveConfig();
        // An interval of 0 becomes 0.25 s, which keeps the loop from spinning, and one of 60
        // becomes 10 s.
        co_await DelayUnscaled(
            math::Clamp(policy.recheckIntervalSeconds, MinPollIntervalSeconds, MaxPollIntervalSeconds), token);
        if (MustBlock(policy)) {
            co_await InternetRequiredGate::BlockUntilOnlineAsync(InternetRequiredGate::ReasonConnectionLost, true,
                                                                 policy, token);
        }
    }
}

} // namespace tolvane
