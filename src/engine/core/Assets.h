#pragma once

#include <optional>
#include <span>
#include <string_view>

/// The files of assets/, compiled into the program. Paths are relative to that folder: "shaders/sky.frag".
namespace tolvane::Assets {

struct File {
    std::string_view path;
    std::string_view text;
};

/// Sorted by path.
std::span<const File> All();
std::optional<std::string_view> Find(std::string_view path);
/// Throws when there is no such file.
std::string_view Text(std::string_view path);

} // namespace tolvane::Assets
