#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

/// Whole files, for things that must not get lost. Failures throw std::system_error. Any thread.
namespace tolvane::files {

enum class Readers { Anyone, OwnerOnly };

/// At most `most` bytes from the start. Anything but a file (a folder, a pipe) is refused at once.
std::vector<std::uint8_t> Read(const std::filesystem::path& path, std::size_t most = SIZE_MAX);
std::string ReadText(const std::filesystem::path& path);

/// Writes a twin with ".tmp" appended, and renames it over the file once it is on the disk; the folder follows it
/// there before this returns. However the process or the power ends, the file is the old one or the new one, and a
/// failure of any step is thrown: an error after the rename means that the new file may not outlast a power cut.
void Replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, Readers readers = Readers::Anyone);
void Replace(const std::filesystem::path& path, std::string_view text, Readers readers = Readers::Anyone);

/// Writes the file as `Replace` does, but only when there is none, and tells whether it did. Of several writers at
/// once, in any processes, exactly one succeeds, and the others find its file whole.
bool WriteIfAbsent(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   Readers readers = Readers::Anyone);

/// Puts the names in the folder of `path` on the disk: until then, a power cut may undo a rename there.
void SyncFolderOf(const std::filesystem::path& path);

/// Moves a file that can't be understood to a free name beside it, which it returns.
std::filesystem::path SetAside(const std::filesystem::path& path);

} // namespace tolvane::files
