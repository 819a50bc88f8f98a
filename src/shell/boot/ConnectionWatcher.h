#pragma once

#include "engine/async/Task.h"
#include "foundation/singletons/SingletonComponent.h"

namespace tolvane {

/// Freezes the game behind the InternetRequiredGate when the connection is lost and the remote policy asks for that.
/// Online play handles its own disconnects and is left alone. Lasts from the boot to the end.
class ConnectionWatcher final : public SingletonComponent<ConnectionWatcher> {
public:
    static constexpr float MinPollIntervalSeconds = 0.25f;
    static constexpr float MaxPollIntervalSeconds = 10.0f;

private:
    void OnCreate() override;
    static Task<> WatchAsync(CancellationToken token);
};

} // namespace tolvane
