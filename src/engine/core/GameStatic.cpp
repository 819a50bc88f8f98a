/*
 * Keeps a list of the living StaticReset objects, which enter it when made and leave it when
 * destroyed, and runs their functions in that order.
 */
#include "engine/core/GameStatic.h"

#include <mutex>
#include <vector>

namespace tolvane {
namespace {

struct Registry {
    std::mutex lock; // a function-local static may first be reached on a worker
    std::vector<StaticReset*> resets;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

StaticReset::StaticReset(std::function<void()> reset) : _reset(std::move(reset)) {
    const std::scoped_lock guard(TheRegistry().lock);
    TheRegistry().resets.push_back(this);
}

StaticReset::~StaticReset() {
    const std::scoped_lock guard(TheRegistry().lock);
    std::erase(TheRegistry().resets, this);
}

void StaticReset::RunAll() {
    std::unique_lock guard(TheRegistry().lock);
    // The functions run from a copy with the lock released: one that makes or destroys a
    // StaticReset takes this lock itself.
    const std::vector<StaticReset*> resets = TheRegistry().resets;
    guard.unlock();
    for (StaticReset* reset : resets) {
        reset->_reset();
    }
}

} // namespace tolvane
