#pragma once

#include "engine/core/Event.h"
#include "foundation/singletons/SingletonComponent.h"
#include "gameplay/events/EventType.h"

namespace tolvane {

/// The timed events of the city.
class EventManager final : public SingletonComponent<EventManager> {
public:
    /// True from the start of a level run until it is restored or aborted.
    static bool IsEventBlockingHud() { return *_blockingHud; }

    /// A level of that kind began, or ended in whichever way.
    static inline StaticEvent<EventType> EventStarted;
    static inline StaticEvent<EventType> EventEnded;

private:
    static inline GameStatic<bool> _blockingHud;
};

} // namespace tolvane
