#pragma once

#include <memory>
#include <stdexcept>

namespace tolvane {

/// Ends a task that was cancelled. Nobody logs it.
class OperationCancelled : public std::runtime_error {
public:
    OperationCancelled() : std::runtime_error("The operation was cancelled.") {}
};

namespace detail {
struct CancellationState;
}

/// Tells an operation to give up. A wait notices at its next turn in the frame loop, never inside Cancel. The default
/// token is never cancelled. Any thread may read one.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancelled() const;
    void ThrowIfCancelled() const;

private:
    friend class CancellationSource;

    std::shared_ptr<const detail::CancellationState> _state;
};

/// The cancelling end of tokens. Dropping it cancels nothing, and a copy of it is a new source.
class CancellationSource {
public:
    CancellationSource() = default;
    /// Also cancelled when either token is.
    explicit CancellationSource(CancellationToken linked, CancellationToken alsoLinked = {});
    CancellationSource(const CancellationSource&) {}
    CancellationSource(CancellationSource&&) noexcept = default;
    CancellationSource& operator=(CancellationSource&&) noexcept = default;

    CancellationToken Token() const;
    bool IsCancelled() const;
    void Cancel();
    /// In unscaled time.
    void CancelAfter(float seconds);
    /// Cancels the tokens given out so far and starts afresh: "the latest request wins".
    CancellationToken Renew(CancellationToken linked = {});

private:
    const std::shared_ptr<detail::CancellationState>& State() const;

    mutable std::shared_ptr<detail::CancellationState> _state;
};

} // namespace tolvane
