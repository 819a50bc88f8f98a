#pragma once

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string_view>

namespace tolvane {

/// The main of a bench program that takes "--name value" pairs. Hands each pair to `take`, which answers false for a
/// name it doesn't know, and then calls `run`. Gives 2 for an unknown option and 1 for an error thrown, each told on
/// stderr after the program's name.
inline int RunWithOptions(std::string_view program, int argc, char** argv,
                          const std::function<bool(std::string_view name, const char* value)>& take,
                          const std::function<int()>& run) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!take(argv[i], argv[i + 1])) {
            fmt::print(stderr, "{}: unknown option {}\n", program, argv[i]);
            return 2;
        }
    }
    try {
        return run();
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", program, error.what());
        return 1;
    }
}

} // namespace tolvane
