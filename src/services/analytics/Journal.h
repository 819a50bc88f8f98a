#pragma once

#include "engine/core/Json.h"
#include "engine/storage/WriteRetry.h"

#include <filesystem>
#include <fstream>

namespace tolvane {

/// A file of one JSON object a line. At its size limit it becomes "<name>.1", in place of the last one; while it can't,
/// new lines are lost and the move is tried again at the pace of `WriteRetry`, so the file never outgrows its limit.
/// A line that the disk refuses is lost: the journal must never get in the game's way. A line that it cuts is left as
/// it is, and the next record starts on a line of its own.
class Journal {
public:
    static constexpr std::uintmax_t DefaultLimit = 5'000'000; // bytes

    explicit Journal(std::filesystem::path file, std::uintmax_t limit = DefaultLimit);

    /// Writes {"time", "kind"} followed by the members of `details`.
    void Write(std::string_view kind, const Json& details);

private:
    void Open();
    /// Moves the full file aside, when a try is due; false when the file is still in the way.
    bool MakeWay();
    bool EndsMidLine() const;

    std::filesystem::path _file;
    std::ofstream _stream;
    std::uintmax_t _limit;
    std::uintmax_t _size = 0;
    bool _mayEndMidLine = false; // the last write may have been cut, or the file was just opened
    WriteRetry _rotation;
};

/// Installs the analytics, attribution and service-layer providers that write to this file. Nothing leaves the machine.
void InstallJournalProviders(const std::filesystem::path& file);

} // namespace tolvane
