#pragma once

namespace tolvane {

/// For the components on a pooled copy's own object.
class IPoolCallbacks {
public:
    /// The copy is still inactive, and already under its new parent.
    virtual void OnGetFromPool() = 0;
    /// The copy is still active.
    virtual void OnReturnToPool() = 0;

protected:
    ~IPoolCallbacks() = default;
};

} // namespace tolvane
