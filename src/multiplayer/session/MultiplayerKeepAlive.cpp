#include "multiplayer/session/MultiplayerKeepAlive.h"

#include "engine/core/Log.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "services/rooms/RoomClient.h"

#include <chrono>

namespace tolvane {
namespace {

std::int64_t MonotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

MultiplayerKeepAlive::MultiplayerKeepAlive(const MultiplayerKeepAlive& original)
    : Component(original), _budget(std::make_shared<std::atomic<int>>(original.KeepAliveInBackgroundMs())) {}

MultiplayerKeepAlive::~MultiplayerKeepAlive() {
    StopTimer();
}

void MultiplayerKeepAlive::Initialize(std::shared_ptr<RoomLink> link, MultiplayerManager& owner) {
    // Written before the worker reads it: the worker starts with the component, and takes the lock to read it.
    const std::lock_guard lock(_timerLock);
    _shared->link = std::move(link);
    _owner = Ref<MultiplayerManager>(&owner);
}

void MultiplayerKeepAlive::TimerTick(std::int64_t nowMs) {
    Shared& shared = *_shared;
    const std::shared_ptr<RoomLink> link = shared.link;
    if (!link || shared.deadlinePassed.load(std::memory_order_acquire)) {
        return;
    }
    try {
        const std::int64_t silence =
            static_cast<std::int64_t>(link->ConnectionTimeMs()) - static_cast<std::int64_t>(link->LastSendTimeMs());
        if (link->IsConnected() && silence > MainLoopSilenceThresholdMs) {
            if (!shared.sendingAcks) {
                shared.silenceStartMs = nowMs;
            }
            shared.sendingAcks = true;
            if (nowMs - shared.silenceStartMs > KeepAliveInBackgroundMs()) {
                shared.deadlinePassed.store(true, std::memory_order_release);
                return;
            }
            link->SendAcknowledgementsOnly();
            return;
        }
        shared.sendingAcks = false;
    } catch (...) {
        // The link may be closing; the next tick tries again.
    }
}

void MultiplayerKeepAlive::OnEnable() {
    const std::lock_guard lock(_timerLock);
    if (_timer.joinable()) {
        return;
    }
    _timerStop = false;
    // One worker, so that ticks never overlap; it is joined before the component goes, so none outlives it.
    _timer = std::thread([this] {
        std::unique_lock lock(_timerLock);
        while (!_timerWake.wait_for(lock, std::chrono::milliseconds(TimerIntervalMs), [this] { return _timerStop; })) {
            lock.unlock();
            TimerTick(MonotonicMs());
            lock.lock();
        }
    });
}

void MultiplayerKeepAlive::OnDisable() {
    StopTimer();
}

void MultiplayerKeepAlive::StopTimer() {
    {
        const std::lock_guard lock(_timerLock);
        _timerStop = true;
    }
    _timerWake.notify_all();
    if (_timer.joinable()) {
        _timer.join();
    }
}

void MultiplayerKeepAlive::OnFrame() {
    if (!_shared->deadlinePassed.load(std::memory_order_acquire)) {
        return;
    }
    // The worker alone keeps the silence: it starts a new one once the link is closed or the game sends again.
    _shared->deadlinePassed.store(false, std::memory_order_release);
    const std::shared_ptr<RoomLink> link = _shared->link;
    if (!link || !link->IsConnected()) {
        return;
    }
    Log::Error("[MultiplayerKeepAlive] Background keep-alive expired; disconnecting session.");
    if (_owner) {
        _owner->NotifyKeepAliveExpired();
    }
    link->Disconnect();
}

void MultiplayerKeepAlive::OnQuit() {
    if (const std::shared_ptr<RoomLink> link = _shared->link; link && link->IsConnected()) {
        link->Disconnect();
    }
}

} // namespace tolvane
