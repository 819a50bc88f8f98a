#pragma once

#include "engine/scene/Component.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace tolvane {

class MultiplayerManager;
class RoomLink;

/// Keeps the room's connection alive while the main loop stands still: a worker notices that the game has sent
/// nothing for more than 100 ms and answers the server with acknowledgements every 50 ms, for a budget of silence.
/// Once that is spent it stops and raises a flag, and the next frame of the game ends the room.
class MultiplayerKeepAlive final : public Component {
public:
    static constexpr int TimerIntervalMs = 50;
    static constexpr int MainLoopSilenceThresholdMs = 100;

    MultiplayerKeepAlive() = default;
    MultiplayerKeepAlive(const MultiplayerKeepAlive& original);
    ~MultiplayerKeepAlive() override;

    void Initialize(std::shared_ptr<RoomLink> link, MultiplayerManager& owner);

    int KeepAliveInBackgroundMs() const { return _budget->load(std::memory_order_relaxed); }
    void SetKeepAliveInBackgroundMs(int milliseconds) { _budget->store(milliseconds, std::memory_order_relaxed); }

    /// One tick of the worker, on whatever thread calls it; `nowMs` is a monotonic clock.
    void TimerTick(std::int64_t nowMs);
    bool DeadlinePassed() const { return _shared->deadlinePassed.load(std::memory_order_acquire); }

private:
    struct Shared {
        std::shared_ptr<RoomLink> link;
        std::atomic<bool> deadlinePassed = false;
        bool sendingAcks = false; // worker only
        std::int64_t silenceStartMs = 0;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnQuit() override;
    void StopTimer();

    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
    std::shared_ptr<std::atomic<int>> _budget = std::make_shared<std::atomic<int>>(60000);
    Ref<MultiplayerManager> _owner;
    std::mutex _timerLock;
    std::condition_variable _timerWake;
    bool _timerStop = false;
    std::thread _timer;
};

} // namespace tolvane
