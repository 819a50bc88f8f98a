#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

/// Secrets by name, in an AES-GCM file whose random key lies in a second file; only the user can read either.
/// That keeps them out of backups and bug reports of the save, not away from the user's own programs.
/// Like the preferences, changes wait in memory for Flush, which hands them to the disk writer, and an unreadable file
/// is set aside. Main thread only.
class CredentialStore {
public:
    /// The running engine's.
    static CredentialStore& Current();

    explicit CredentialStore(const std::filesystem::path& folder);
    ~CredentialStore();
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    bool HasKey(std::string_view key) const { return _secrets.contains(key); }
    /// Empty when there is none.
    std::string GetString(std::string_view key) const;
    void SetString(std::string_view key, std::string_view secret);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Seals the secrets and hands them to the disk writer; false, with an error in the log, when they could not even
    /// be sealed. A refusal of the disk is logged once the writer has tried, and the changes then wait for the next
    /// flush.
    bool Flush();
    /// Blocks until every flush so far has been tried, and tells whether the last reached the disk. False too when
    /// the wait gave up on a disk that hangs (`DiskWriter::Patience`).
    bool WaitForWrites();

private:
    void Load();
    /// The key that the file is sealed with: read, or made when there is none that fits.
    const std::vector<std::uint8_t>& Key();

    std::filesystem::path _file;
    std::filesystem::path _keyFile;
    std::map<std::string, std::string, std::less<>> _secrets;
    bool _changed = false;
    std::vector<std::uint8_t> _key;
    /// The key is in its file: made here, it is written with the first flush, before what it seals.
    bool _keyStored = false;
    int _unanswered = 0;
    bool _lastRefused = false;
    /// Cleared when the store goes: what the writer tells back after that finds nobody.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace tolvane
