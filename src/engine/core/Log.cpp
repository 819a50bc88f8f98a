/*
 * Passes each line to the observers and then, if the switches allow, to standard error. One
 * recursive lock covers a whole write and every change to the list of observers, so writes from
 * different threads take turns. The switches and the error count are atomics, so they can be set
 * or read without the lock.
 */
#include "engine/core/Log.h"

#include "engine/core/GameStatic.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace tolvane {

std::string ErrorMessage(const std::exception_ptr& error) {
    try {
        // Rethrowing a null pointer is undefined, so null falls through to the empty string at the
        // end.
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& known) {
        return known.what();
    } catch (...) {
        return "Unknown error.";
    }
    return {};
}

namespace Log {
namespace {

// Indexed by LogLevel, so the order must match the enum.
constexpr std::array LevelNames{"info", "warning", "error", "exception"};

// Recursive, since observers are called with it held and may log in turn.
std::recursive_mutex lock;
std::vector<const Observer::Callback*> observers;
std::atomic<bool> gameWantsLog = true;
std::atomic<Printing> printingChoice = Printing::AsTheGameSays;
std::atomic<int> errorCount = 0;

const StaticReset reset([] { gameWantsLog = true; });

} // namespace

void Write(LogLevel level, std::string_view message) {
    const std::scoped_lock guard(lock);
    if (level >= LogLevel::Error) {
        ++errorCount;
    }
    for (const Observer::Callback* observer : observers) {
        (*observer)(level, message);
    }
    if (printingChoice == Printing::Always || (printingChoice == Printing::AsTheGameSays && gameWantsLog)) {
        std::fprintf(stderr, "%s: %.*s\n", LevelNames[static_cast<std::size_t>(level)],
                     static_cast<int>(message.size()), message.data());
    }
}

void Exception(std::string_view where, const std::exception_ptr& error) {
    Write(LogLevel::Exception, fmt::format("[{}] {}", where, ErrorMessage(error)));
}

void SetEnabled(bool enabled) {
    gameWantsLog = enabled;
}

bool IsEnabled() {
    return gameWantsLog;
}

void SetPrinting(Printing printing) {
    printingChoice = printing;
}

int ErrorCount() {
    return errorCount;
}

Observer::Observer(Callback callback) : _callback(std::move(callback)) {
    const std::scoped_lock guard(lock);
    observers.push_back(&_callback);
}

Observer::~Observer() {
    const std::scoped_lock guard(lock);
    // Waits for a write on another thread to finish, so the callback isn't destroyed while that
    // thread runs it.
    std::erase(observers, &_callback);
}

} // namespace Log
} // namespace tolvane
