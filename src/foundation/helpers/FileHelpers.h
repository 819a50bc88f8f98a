#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

/// Text files, folders and project paths. Failures of the file system are thrown, never logged.
namespace tolvane::TolvaneHelpers::File {

/// The folder that holds "assets", with a trailing "/". The game carries its assets within itself, so this is the
/// working directory, which is where tools are run from.
std::string ProjectFolder();

/// Replaces the file whole, or throws and leaves it as it was; no line break follows the last line.
void WriteAllLinesWithoutAppendExtraLine(std::span<const std::string> lines, const std::filesystem::path& path);
/// Lines end at "\r\n", "\n" or "\r". One blank last line is dropped.
std::vector<std::string> ReadAllLinesWithoutAppendExtraLine(const std::filesystem::path& path);

/// Deletes every file of the tree and leaves the folders. A link is deleted, not followed.
void EmptyDirectory(const std::filesystem::path& path);
/// Empties the folder and deletes it, which fails when it has subfolders.
void DeleteDirectory(const std::filesystem::path& path);
/// A last part with an extension is taken for a file name and left out.
void CreateDirectoriesIfNotExistOnPath(std::string path);

std::string RelativePathToNormalPath(const std::string& relativePath);
/// A path outside the project folder only has its separators changed.
std::string NormalPathToRelativePath(std::string normalPath);

} // namespace tolvane::TolvaneHelpers::File
