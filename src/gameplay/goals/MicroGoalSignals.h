#pragma once

#include "engine/core/Event.h"

namespace tolvane {

/// Signals of the city that micro goals count.
class MicroGoalSignals {
public:
    /// A destructible prop was knocked down.
    static inline StaticEvent<> DestructibleWrecked;

    static void ReportDestructibleWrecked() { DestructibleWrecked(); }
};

} // namespace tolvane
