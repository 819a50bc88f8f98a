#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tolvane {

/// Secrets by name, in an AES-GCM file whose random key lies in a second file; only the user can read either.
/// That keeps them out of backups and bug reports of the save, not away from the user's own programs.
/// Like the preferences, changes wait in memory for Flush, and an unreadable file is set aside. Main thread only.
class CredentialStore {
public:
    /// The running engine's.
    static CredentialStore& Current();

    explicit CredentialStore(const std::filesystem::path& folder);

    bool HasKey(std::string_view key) const { return _secrets.contains(key); }
    /// Empty when there is none.
    std::string GetString(std::string_view key) const;
    void SetString(std::string_view key, std::string_view secret);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// False, with an error in the log, when the disk refused; the changes then wait for the next flush.
    bool Flush();

private:
    void Load();

    std::filesystem::path _file;
    std::filesystem::path _keyFile;
    std::map<std::string, std::string, std::less<>> _secrets;
    bool _changed = false;
};

} // namespace tolvane
