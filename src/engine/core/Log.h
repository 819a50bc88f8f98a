#pragma once

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace tolvane {

enum class LogLevel { Info, Warning, Error, Exception };

/// what() of an exception, whatever its type.
std::string ErrorMessage(const std::exception_ptr& error);

/// The engine's log, printed on standard error. Any thread may write.
namespace Log {

void Write(LogLevel level, std::string_view message);

inline void Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
inline void Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
inline void Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

template <class First, class... Rest>
void Info(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    Info(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}
template <class First, class... Rest>
void Warning(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    Warning(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}
template <class First, class... Rest>
void Error(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    Error(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}

/// Logs an exception that nobody handled; `where` names the code it came from.
void Exception(std::string_view where, const std::exception_ptr& error = std::current_exception());

/// The game's switch for printing. Observers and the error count don't heed it.
void SetEnabled(bool enabled);
bool IsEnabled();

/// The program's say over the game's switch.
enum class Printing { AsTheGameSays, Always, Never };
void SetPrinting(Printing printing);

/// Errors and exceptions since the process began.
int ErrorCount();

/// Hears every line for as long as it lives, on the thread that wrote it.
class Observer {
public:
    using Callback = std::function<void(LogLevel, std::string_view)>;

    explicit Observer(Callback callback);
    ~Observer();
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

private:
    Callback _callback;
};

} // namespace Log
} // namespace tolvane
