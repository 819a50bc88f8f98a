#pragma once

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace tolvane {

class SceneObject;
struct RunningTween;

enum class TweenLoop { Restart, BackAndForth };

/// What becomes of an awaited tween when the wait is cancelled. Only the last makes the wait throw.
enum class TweenCancel { Kill, Complete, KillAndThrow };

/// A handle to an animation of one value, which plays from the frame in which it is made; Tweens.h has the usual ones.
///
///     _pulse = tweens::Scale(icon, 1.1f, 0.4f).Eased(Ease::InOutSine).Forever().WhileActive(icon.Object());
///
/// A tween runs in game time and eases quadratically out, unless it is told otherwise right after it is made. Dropping
/// the handle leaves it playing; an empty handle, or one whose tween has ended, ignores every call. Callbacks may start
/// and kill any tween, their own included. One that throws is logged, and ends its tween.
///
/// A tween ends with its target or its owner. Once either is destroyed none of its callbacks runs, not even the kill
/// callback, so they may capture `this`.
class Tween {
public:
    Tween() = default;

    /// Calls `apply` with the eased share of the way. `begin` runs once before that, when the delay is over.
    static Tween Progress(float duration, std::function<void(float)> apply, std::function<void()> begin = {});

    /// For floats, vectors, colours and whole numbers.
    template <class T, class Setter>
    static Tween Between(T from, std::type_identity_t<T> to, float duration, Setter set) {
        return Progress(duration, [=](float share) mutable { set(Blend<T>(from, to, share)); });
    }

    /// From whatever `get` answers when the tween begins.
    template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter>>>
    static Tween To(Getter get, Setter set, std::type_identity_t<T> to, float duration) {
        const auto from = std::make_shared<T>();
        return Progress(
            duration, [=](float share) mutable { set(Blend<T>(*from, to, share)); }, [=] { *from = get(); });
    }

    /// Pushes a value by `strength` and lets it swing back `vibrato` times. `elasticity` (0..1) is how far it swings to
    /// the other side of its rest.
    template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter>>>
    static Tween Punch(Getter get, Setter set, std::type_identity_t<T> strength, float duration, int vibrato,
                       float elasticity) {
        const auto rest = std::make_shared<T>();
        const auto apply = [=](float t) mutable { set(*rest + strength * PunchOffset(t, vibrato, elasticity)); };
        return Progress(duration, apply, [=] { *rest = get(); }).Eased(Ease::Linear);
    }

    /// Kills every tween whose target that is. Not those within a sequence.
    static void KillAllOn(const EngineObject& target);
    /// How many are playing.
    static int ActiveCount();
    /// Whether a tween that ends by itself still animates that object or one of its components (one that names no
    /// target counts for its owners): an entrance or an exit that has not finished. Endless ones, such as a pulse,
    /// don't count.
    static bool IsAnyEndingOn(const SceneObject& object);

    Tween Eased(Ease ease) const;
    Tween Delayed(float seconds) const;
    /// Plays on while the time scale is 0.
    Tween Unscaled(bool unscaled = true) const;
    /// Plays `count` times in all.
    Tween Repeated(int count, TweenLoop loop = TweenLoop::Restart) const;
    Tween Forever(TweenLoop loop = TweenLoop::BackAndForth) const;

    /// Names what it animates.
    Tween On(const EngineObject& target) const;
    /// Ends when the object or component is destroyed.
    Tween OwnedBy(const EngineObject& owner) const;
    /// As OwnedBy, and is killed in the first frame that finds the object switched off.
    Tween WhileActive(const SceneObject& owner) const;

    // One callback of each kind; a second replaces the first.

    /// At the end of every loop.
    Tween WhenLooped(std::function<void()> callback) const;
    Tween WhenCompleted(std::function<void()> callback) const;
    /// However the tween ends, also after its completion; inside the call that ends it.
    Tween WhenKilled(std::function<void()> callback) const;

    /// Neither completed nor killed.
    bool IsActive() const;
    /// Stops where it is.
    void Kill() const;
    /// Jumps to the end, with all the callbacks on the way. An endless tween has none, and is killed.
    void Complete() const;

    /// Ends when the tween does, in whichever way. `co_await tween` is the same without a token.
    Task<> Wait(CancellationToken token = {}, TweenCancel onCancel = TweenCancel::Kill) const;
    Task<> operator co_await() const { return Wait(); }

protected:
    friend class TweenSequence;

    /// Null once the tween has been killed.
    std::shared_ptr<RunningTween> Find() const;

private:
    template <class T>
    static T Blend(const T& from, const T& to, float share) {
        if (share == 1.0f) {
            return to;
        }
        if constexpr (std::is_integral_v<T>) {
            return math::RoundToInt(math::LerpUnclamped(static_cast<double>(from), static_cast<double>(to), share));
        } else {
            return math::LerpUnclamped(from, to, share);
        }
    }

    template <class Change>
    Tween With(const Change& change) const;

    std::weak_ptr<RunningTween> _running;
};

/// Tweens on one time line, which then plays as a single tween. Build it within the frame in which it is made.
///
///     TweenSequence().Then(slideIn).Together(fadeIn).Pause(2.0f).Then(fadeOut).Unscaled().WhenCompleted(...);
///
/// A part keeps its ease, delay, loops and callbacks, and reads its first value when its turn comes. Its clock and its
/// life become the sequence's, so its own handle no longer controls it. An endless part plays once.
class TweenSequence : public Tween {
public:
    TweenSequence();

    /// After everything so far.
    TweenSequence& Then(const Tween& part);
    /// Starting with the last part that was added by Then.
    TweenSequence& Together(const Tween& part);
    TweenSequence& At(float seconds, const Tween& part);
    TweenSequence& Pause(float seconds);
    TweenSequence& Call(std::function<void()> callback);

private:
    void Insert(double start, const Tween& part);

    double _lastStart = 0.0; // s
};

} // namespace tolvane
