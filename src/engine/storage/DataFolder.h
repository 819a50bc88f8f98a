#pragma once

#include <filesystem>

namespace tolvane {

/// The folder that holds everything the game stores, locked against a second game for as long as this lives.
class DataFolder {
public:
    /// $XDG_DATA_HOME/tolvane.
    static std::filesystem::path DefaultPath();

    /// Makes the folder. Throws, with a line fit for the player, when that fails or the folder is in use. From then on,
    /// a write past the process's file size limit fails as one on a full disk does.
    explicit DataFolder(const std::filesystem::path& path);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    int _lock = -1;
};

} // namespace tolvane
