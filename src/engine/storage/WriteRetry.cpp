/*
 * Each refusal lengthens the wait and either joins the untold count or releases it to the log.
 */
#include "engine/storage/WriteRetry.h"

#include <algorithm>
#include <utility>

namespace tolvane {

int WriteRetry::Failed(double now) {
    // By default 1, 2, 4, 8, 16, 32, then 60 s.
    _wait = _failures == 0 ? _tuning.first : std::min(_wait * 2.0, _tuning.longest);
    _dueAt = now + _wait;
    ++_failures;
    ++_untold;
    if (_failures > 1 && now - _toldAt < _tuning.longest) {
        return 0;
    }
    _toldAt = now;
    return std::exchange(_untold, 0);
}

int WriteRetry::Succeeded() {
    _untold = 0;
    _wait = 0.0;
    return std::exchange(_failures, 0);
}

} // namespace tolvane
