#include "engine/core/Assets.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace tolvane::Assets {

std::optional<std::string_view> Find(std::string_view path) {
    const auto files = All();
    const auto file = std::ranges::find(files, path, &File::path);
    return file != files.end() ? std::optional(file->text) : std::nullopt;
}

std::string_view Text(std::string_view path) {
    if (const auto text = Find(path)) {
        return *text;
    }
    throw std::runtime_error(fmt::format("There is no asset '{}'.", path));
}

} // namespace tolvane::Assets
