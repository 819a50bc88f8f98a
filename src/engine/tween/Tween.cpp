/*
 * Creates tweens, changes them through handles and gathers them into sequences. Progress registers
 * a RunningTween with the TweenPlayer and returns a handle that refers to it weakly; the
 * modifiers, Kill, Complete and Wait then reach it through Find, which filters out tweens that are
 * gone. A sequence is itself such a tween: Insert moves the clips of its parts into its own clip
 * and lengthens that to fit.
 */
#include "engine/tween/Tween.h"

#include "engine/async/Wait.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/internal/TweenPlayer.h"

#include <algorithm>

namespace tolvane {
namespace {

// Negative and NaN inputs both fail the comparison and become 0.
double Seconds(float authored) {
    return authored > 0.0f ? authored : 0.0;
}

// Takes everything by value, because the coroutine outlives the call to Wait. It returns early
// when the tween ends before the token is cancelled.
Task<> WaitOrCancel(Tween tween, Task<> ending, CancellationToken token, TweenCancel onCancel) {
    if (!co_await SuppressCancellation(WithCancellation(std::move(ending), std::move(token)))) {
        co_return;
    }
    // KillAndThrow takes the Kill branch as well, so the tween has stopped before the exception
    // reaches the waiter.
    onCancel == TweenCancel::Complete ? tween.Complete() : tween.Kill();
    if (onCancel == TweenCancel::KillAndThrow) {
        throw OperationCancelled();
    }
}

} // namespace

Tween Tween::Progress(float duration, std::function<void(float)> apply, std::function<void()> begin) {
    const auto running = std::make_shared<RunningTween>();
    running->clip->duration = Seconds(duration);
    running->clip->callbacks = {.begin = std::move(begin), .apply = std::move(apply)};
    // This shared pointer keeps the tween alive when the caller drops its handle, which holds only
    // a weak one.
    System::Get<TweenPlayer>().tweens.push_back(running);

    Tween tween;
    tween._running = running;
    return tween;
}

void Tween::KillAllOn(const EngineObject& target) {
    const auto& tweens = System::Get<TweenPlayer>().tweens;
    // Goes by index with the count taken up front: a kill callback may start tweens, and growing
    // the vector would invalidate iterators. Tweens started that way are not visited.
    for (std::size_t i = 0, count = tweens.size(); i < count; ++i) {
        if (RunningTween& tween = *tweens[i]; tween.IsLive() && tween.target.Id() == target.Id()) {
            tween.Kill();
        }
    }
}

int Tween::ActiveCount() {
    return static_cast<int>(std::ranges::count_if(System::Get<TweenPlayer>().tweens, &RunningTween::IsLive));
}

bool Tween::IsAnyEndingOn(const SceneObject& object) {
    const auto isOn = [&object](const EngineObject* on) {
        const auto* component = dynamic_cast<const Component*>(on);
        return on && (on == &object || (component && &component->Object() == &object));
    };
    return std::ranges::any_of(System::Get<TweenPlayer>().tweens, [&](const std::shared_ptr<RunningTween>& tween) {
        if (!tween->IsLive() || tween->clip->loops == TweenClip::Endless) {
            return false;
        }
        // A named target decides alone. A sequence usually has none and is judged by its owners,
        // which include the targets that On gave its parts.
        if (tween->target) {
            return isOn(tween->target.Get());
        }
        return isOn(tween->activeOwner.Get()) ||
               std::ranges::any_of(tween->clip->owners, [&](const auto& owner) { return isOn(owner.Get()); });
    });
}

template <class Change>
Tween Tween::With(const Change& change) const {
    // The change runs before With returns, so the modifiers' lambdas can capture their parameters
    // by reference and move from them.
    if (const auto running = Find()) {
        change(*running);
    }
    return *this;
}

Tween Tween::Eased(Ease ease) const {
    return With([&](RunningTween& tween) { tween.clip->ease = ease; });
}

Tween Tween::Delayed(float seconds) const {
    return With([&](RunningTween& tween) { tween.clip->delay = Seconds(seconds); });
}

Tween Tween::Unscaled(bool unscaled) const {
    return With([&](RunningTween& tween) { tween.unscaled = unscaled; });
}

Tween Tween::Repeated(int count, TweenLoop loop) const {
    return With([&](RunningTween& tween) {
        // A count below 1 still plays once.
        tween.clip->loops = std::max(count, 1);
        tween.clip->backAndForth = loop == TweenLoop::BackAndForth;
    });
}

Tween Tween::Forever(TweenLoop loop) const {
    // Repeated sets the loop mode; Endless is assigned afterwards, since passing it as a count
    // would be raised to 1.
    return Repeated(1, loop).With([](RunningTween& tween) { tween.clip->loops = TweenClip::Endless; });
}

Tween Tween::On(const EngineObject& target) const {
    // The target becomes an owner too, which is what ends the tween when the target is destroyed.
    // A second call replaces the target, but the first stays an owner.
    return OwnedBy(target).With([&](RunningTween& tween) { tween.target = &target; });
}

Tween Tween::OwnedBy(const EngineObject& owner) const {
    return With([&](RunningTween& tween) { tween.clip->owners.emplace_back(owner); });
}

Tween Tween::WhileActive(const SceneObject& owner) const {
    return OwnedBy(owner).With([&](RunningTween& tween) { tween.activeOwner = &owner; });
}

Tween Tween::WhenLooped(std::function<void()> callback) const {
    return With([&](RunningTween& tween) { tween.clip->callbacks.looped = std::move(callback); });
}

Tween Tween::WhenCompleted(std::function<void()> callback) const {
    return With([&](RunningTween& tween) { tween.clip->callbacks.completed = std::move(callback); });
}

Tween Tween::WhenKilled(std::function<void()> callback) const {
    return With([&](RunningTween& tween) { tween.clip->callbacks.killed = std::move(callback); });
}

bool Tween::IsActive() const {
    const auto running = Find();
    return running && !running->clip->IsFinished();
}

void Tween::Kill() const {
    if (const auto running = Find()) {
        running->Kill();
    }
}

void Tween::Complete() const {
    if (const auto running = Find()) {
        running->Complete();
    }
}

Task<> Tween::Wait(CancellationToken token, TweenCancel onCancel) const {
    const auto running = Find();
    if (!running) {
        return {};
    }
    // Made by the first wait and shared by later ones, so a tween that nobody awaits carries none.
    if (!running->ending) {
        running->ending.emplace();
    }
    return WaitOrCancel(*this, running->ending->GetTask(), std::move(token), onCancel);
}

std::shared_ptr<RunningTween> Tween::Find() const {
    std::shared_ptr<RunningTween> running = _running.lock();
    return running && running->IsLive() ? running : nullptr;
}

// Starts with no length and nothing to apply; Insert extends it with each part.
TweenSequence::TweenSequence() : Tween(Progress(0.0f, nullptr)) {}

TweenSequence& TweenSequence::Then(const Tween& part) {
    if (const auto sequence = Find()) {
        // The new part starts where the longest part so far ends. After Then(1 s) and Together(2
        // s), both starting at 0, the next Then starts at 2.
        _lastStart = sequence->clip->duration;
    }
    return Together(part);
}

TweenSequence& TweenSequence::Together(const Tween& part) {
    Insert(_lastStart, part);
    return *this;
}

TweenSequence& TweenSequence::At(float seconds, const Tween& part) {
    Insert(Seconds(seconds), part);
    return *this;
}

TweenSequence& TweenSequence::Pause(float seconds) {
    // Counts as the last part, so a Together that follows starts with the pause, not after it.
    return Then(Progress(seconds, nullptr));
}

TweenSequence& TweenSequence::Call(std::function<void()> callback) {
    return Then(Progress(0.0f, nullptr).WhenCompleted(std::move(callback)));
}

void TweenSequence::Insert(double start, const Tween& part) {
    const auto sequence = Find();
    const auto taken = part.Find();
    // Ignores ended handles, parts already taken by a sequence, and the sequence itself.
    if (!sequence || !taken || taken == sequence) {
        return;
    }
    // Only the clip moves. Target, time scale choice and active owner belong to the RunningTween
    // and stay behind, which is why KillAllOn doesn't find parts.
    const std::shared_ptr<TweenClip> clip = std::exchange(taken->clip, nullptr);
    // Makes an endless part finite before its length is added below.
    clip->loops = std::max(clip->loops, 1);
    clip->sequence = sequence->clip.get();
    std::ranges::move(std::exchange(clip->owners, {}), std::back_inserter(sequence->clip->owners));
    auto& parts = sequence->clip->parts;
    // Keeps the parts sorted by start; one with an equal start goes behind those already there, so
    // they stay in the order of adding.
    parts.insert(std::ranges::upper_bound(parts, start, {}, &TweenClip::Part::start), {start, clip});
    // A part that fits inside leaves the length alone: 1 s from 0.5 in a sequence of 2 s keeps it
    // at 2.
    sequence->clip->duration = std::max(sequence->clip->duration, start + clip->Length());
}

} // namespace tolvane
