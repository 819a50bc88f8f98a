#pragma once

#include "foundation/singletons/SingletonComponent.h"

namespace tolvane {

/// The timed events of the city.
class EventManager final : public SingletonComponent<EventManager> {
public:
    /// True from the start of a level run until it is restored or aborted.
    static bool IsEventBlockingHud() { return *_blockingHud; }

private:
    static inline GameStatic<bool> _blockingHud;
};

} // namespace tolvane
