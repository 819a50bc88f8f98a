/*
 * Holds one shared reference to the traffic that was started last, set by MarkRunning and read
 * through Running.
 */
#include "services/traffic/Traffic.h"

#include "engine/core/GameStatic.h"

namespace tolvane {
namespace {

GameStatic<Ref<Traffic>> running;

} // namespace

Traffic* Traffic::Running() {
    return running->Get();
}

void Traffic::MarkRunning() {
    running = Ref<Traffic>(this);
}

} // namespace tolvane
