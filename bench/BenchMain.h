#pragma once

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace tolvane {

/// The main of a bench program that takes "--name value" pairs. `--help` prints `usage` and ends with 0. Otherwise
/// hands each pair to `take`, which answers false for a name it doesn't know, and then calls `run`. Gives 2 for an
/// unknown option, a bad value or an option without one, each told on stderr after the program's name with the usage,
/// and 1 for an error thrown.
inline int RunWithOptions(std::string_view program, std::string_view usage, int argc, char** argv,
                          const std::function<bool(std::string_view name, const char* value)>& take,
                          const std::function<int()>& run) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            fmt::print("{}\n", usage);
            return 0;
        }
    }
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 == argc) {
            fmt::print(stderr, "{}: {} needs a value\n{}\n", program, argv[i], usage);
            return 2;
        }
        if (!take(argv[i], argv[i + 1])) {
            fmt::print(stderr, "{}: unknown option or bad value: {} {}\n{}\n", program, argv[i], argv[i + 1], usage);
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

/// A new, empty folder under the temporary directory that no other run shares, and is removed with all it holds when
/// this goes.
class BenchFolder {
public:
    explicit BenchFolder(std::string_view name) {
        std::string pattern = (std::filesystem::temp_directory_path() / fmt::format("{}-XXXXXX", name)).string();
        if (!mkdtemp(pattern.data())) {
            throw std::filesystem::filesystem_error("No folder for the bench's data", pattern,
                                                    std::error_code(errno, std::generic_category()));
        }
        _path = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace tolvane
