#pragma once

#include "engine/core/Event.h"
#include "engine/math/Color.h"

#include <exception>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace tolvane {

/// One call of a captured call stack.
struct StackFrame {
    std::string file; // empty when unknown
    int line = 0;
    int column = 0;
    std::string method; // "Class.Method"; empty when unknown
};

/// Innermost first.
using StackTrace = std::vector<StackFrame>;

namespace OtherExtensions {

/// The exception's type and message, as guarded code logs it.
std::string ParseException(const std::exception& exception);
/// The same from within `catch (...)`.
std::string ParseException(const std::exception_ptr& exception = std::current_exception());
void LogException(const std::exception& exception);
void LogException(const std::exception_ptr& exception = std::current_exception());
/// A block of one linked line a frame.
std::string StacktraceToLog(const StackTrace& stackTrace);

namespace detail {
void LogListenerFailure(const std::type_info& actionType);
}

/// Calls an Event or a std::function, which may be empty. What a listener throws is logged; those after it are skipped.
template <class Action, class... Args>
void InvokeSafe(const Action& action, Args&&... args) {
    if constexpr (requires { action == nullptr; }) {
        if (action == nullptr) {
            return;
        }
    }
    try {
        action(std::forward<Args>(args)...);
    } catch (...) {
        detail::LogListenerFailure(typeid(Action));
    }
}

template <class... Args>
void ForceRemoveAllListeners(Event<Args...>& action) {
    action.Clear();
}

/// For an image or a label.
template <class Graphic>
void SetAlpha(Graphic& graphic, float alpha) {
    graphic.color.a = alpha;
}

/// RGB, RGBA, RRGGBB or RRGGBBAA, with or without '#'. Anything else is logged and gives white.
Color ToColorFromHex(std::string_view hex);
/// RRGGBBAA in upper case, without '#'.
std::string ToHexFromColor(const Color& color);

void CopyToClipboard(const std::string& s);

} // namespace OtherExtensions
} // namespace tolvane
