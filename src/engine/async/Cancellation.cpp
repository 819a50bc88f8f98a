/*
 * Sources and tokens share one state, and cancelling sets a flag in it that the tokens read when
 * asked. Links to other tokens are followed at that moment, so nothing has to be notified.
 */
#include "engine/async/Cancellation.h"

#include "engine/async/Wait.h"

#include <atomic>

namespace tolvane {

struct detail::CancellationState {
    std::atomic<bool> cancelled = false;
    CancellationToken linked;
    CancellationToken alsoLinked;

    bool IsCancelled() const { return cancelled || linked.IsCancelled() || alsoLinked.IsCancelled(); }
};

bool CancellationToken::IsCancelled() const {
    return _state && _state->IsCancelled();
}

void CancellationToken::ThrowIfCancelled() const {
    if (IsCancelled()) {
        throw OperationCancelled();
    }
}

CancellationSource::CancellationSource(CancellationToken linked, CancellationToken alsoLinked) {
    State()->linked = std::move(linked);
    State()->alsoLinked = std::move(alsoLinked);
}

// Creates the state if there is none yet, so that a later Cancel reaches this token.
CancellationToken CancellationSource::Token() const {
    CancellationToken token;
    token._state = State();
    return token;
}

bool CancellationSource::IsCancelled() const {
    return _state && _state->IsCancelled();
}

void CancellationSource::Cancel() {
    State()->cancelled = true;
}

void CancellationSource::CancelAfter(float seconds) {
    // The callback holds the state itself, so it works after the source is gone, and after a Renew
    // it touches only the old tokens.
    DelayUnscaled(seconds, Token()).WhenDone([state = State()] { state->cancelled = true; });
}

CancellationToken CancellationSource::Renew(CancellationToken linked) {
    // Has to come before the assignment, which drops the state that the earlier tokens share.
    Cancel();
    *this = CancellationSource(std::move(linked));
    return Token();
}

const std::shared_ptr<detail::CancellationState>& CancellationSource::State() const {
    if (!_state) {
        _state = std::make_shared<detail::CancellationState>();
    }
    return _state;
}

} // namespace tolvane
