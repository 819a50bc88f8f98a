#include "foundation/helpers/FileHelpers.h"

#include "engine/core/Strings.h"
#include "engine/storage/Files.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <fstream>

namespace tolvane::TolvaneHelpers::File {
namespace {

namespace fs = std::filesystem;

std::string WithSlashes(std::string path) {
    std::ranges::replace(path, '\\', '/');
    return path;
}

[[noreturn]] void Fail(const char* what, const fs::path& path) {
    throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

} // namespace

std::string ProjectFolder() {
    return (fs::current_path() / "").generic_string();
}

void WriteAllLinesWithoutAppendExtraLine(std::span<const std::string> lines, const fs::path& path) {
    try {
        files::Replace(path, fmt::to_string(fmt::join(lines, "\n")));
    } catch (const std::system_error& error) {
        throw fs::filesystem_error("cannot write", path, error.code());
    }
}

std::vector<std::string> ReadAllLinesWithoutAppendExtraLine(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Fail("cannot read", path);
    }
    const std::string content(std::istreambuf_iterator<char>(file), {});

    std::vector<std::string> lines;
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    std::size_t start = content.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    while (start < content.size()) {
        const std::size_t end = std::min(content.find_first_of("\r\n", start), content.size());
        lines.push_back(content.substr(start, end - start));
        start = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    // A line break at the very end has already closed the last line, so only a line of blanks is left to drop.
    if (!lines.empty() && !content.ends_with('\n') && !content.ends_with('\r') && strings::Trim(lines.back()).empty()) {
        lines.pop_back();
    }
    return lines;
}

void EmptyDirectory(const fs::path& path) {
    const std::vector<fs::directory_entry> entries(fs::directory_iterator(path), {});
    for (const fs::directory_entry& entry : entries) {
        if (fs::is_directory(entry.symlink_status())) {
            EmptyDirectory(entry);
        } else {
            fs::remove(entry);
        }
    }
}

void DeleteDirectory(const fs::path& path) {
    EmptyDirectory(path);
    fs::remove(path);
}

void CreateDirectoriesIfNotExistOnPath(std::string path) {
    fs::path folder = WithSlashes(std::move(path));
    const std::string name = folder.filename().string();
    if (name.find('.') != std::string::npos && !name.ends_with('.')) {
        folder = folder.parent_path();
    }
    if (!folder.empty()) {
        fs::create_directories(folder);
    }
}

std::string RelativePathToNormalPath(const std::string& relativePath) {
    return WithSlashes(ProjectFolder() + relativePath);
}

std::string NormalPathToRelativePath(std::string normalPath) {
    const std::string path = WithSlashes(std::move(normalPath));
    const std::string project = ProjectFolder();
    return path.starts_with(project) ? path.substr(project.size()) : path;
}

} // namespace tolvane::TolvaneHelpers::File
