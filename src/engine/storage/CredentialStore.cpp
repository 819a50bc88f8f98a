/*
 * Keeps named secrets in memory and saves them as one encrypted JSON file. The constructor loads
 * it, the setters only change the map and mark it changed, and Flush seals the whole map and posts
 * the bytes to the disk writer. The writer's answer later settles whether the key counts as stored
 * and whether the changes must be written again.
 */
#include "engine/storage/CredentialStore.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/Files.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace tolvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The file is the nonce, the tag, then the encrypted JSON object.
constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;
// 28 bytes: the nonce at 0 to 11, the tag at 12 to 27 and the encrypted data from 28 on, so 100
// bytes of JSON make a file of 128.
constexpr int HeaderSize = NonceSize + TagSize;

void Require(bool holds) {
    if (!holds) {
        throw std::runtime_error("the cipher refused it");
    }
}

Bytes RandomBytes(int count) {
    Bytes bytes(static_cast<std::size_t>(count));
    Require(RAND_bytes(bytes.data(), count) == 1);
    return bytes;
}

Bytes Seal(const Bytes& key, std::string_view plain) {
    // A fresh nonce for each seal, as the key stays the same and GCM loses its protection when a
    // nonce repeats under one key. It forms the first 12 bytes of the result and is read from
    // there as the IV.
    Bytes sealed = RandomBytes(NonceSize);
    sealed.resize(HeaderSize + plain.size());
    const Cipher cipher(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    Require(EVP_EncryptInit(cipher.get(), EVP_aes_256_gcm(), key.data(), sealed.data()) == 1 &&
            EVP_EncryptUpdate(cipher.get(), sealed.data() + HeaderSize, &length,
                              reinterpret_cast<const std::uint8_t*>(plain.data()),
                              static_cast<int>(plain.size())) == 1 &&
            EVP_EncryptFinal_ex(cipher.get(), sealed.data() + sealed.size(), &length) == 1 &&
            EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, TagSize, sealed.data() + NonceSize) == 1);
    return sealed;
}

std::string Open(const Bytes& key, Bytes sealed) {
    Require(key.size() == KeySize && sealed.size() > HeaderSize);
    Bytes plain(sealed.size() - HeaderSize);
    const Cipher cipher(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    // The tag must be set before the final step, which checks it: a wrong key or a changed byte
    // fails there, and none of the plain text is returned.
    Require(EVP_DecryptInit(cipher.get(), EVP_aes_256_gcm(), key.data(), sealed.data()) == 1 &&
            EVP_DecryptUpdate(cipher.get(), plain.data(), &length, sealed.data() + HeaderSize,
                              static_cast<int>(plain.size())) == 1 &&
            EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, TagSize, sealed.data() + NonceSize) == 1 &&
            EVP_DecryptFinal_ex(cipher.get(), plain.data() + plain.size(), &length) == 1);
    return {plain.begin(), plain.end()};
}

} // namespace

CredentialStore& CredentialStore::Current() {
    return Engine::Current().Credentials();
}

CredentialStore::CredentialStore(const std::filesystem::path& folder)
    : _file(folder / "credentials.bin"), _keyFile(folder / "credentials.key") {
    try {
        Load();
    } catch (const std::system_error& error) {
        Log::Error("[CredentialStore] The stored credentials can't be reached: {}.", error.what());
    }
}

CredentialStore::~CredentialStore() {
    *_alive = false;
}

const Bytes& CredentialStore::Key() {
    if (!_key.empty()) {
        return _key;
    }
    if (std::filesystem::exists(_keyFile)) {
        if (Bytes key = files::Read(_keyFile); key.size() == KeySize) {
            _keyStored = true;
            return _key = std::move(key);
        }
        files::SetAside(_keyFile);
    }
    _keyStored = false;
    return _key = RandomBytes(KeySize);
}

void CredentialStore::Load() {
    if (!std::filesystem::exists(_file)) {
        return;
    }
    try {
        // Reads the key file directly, as Key() would make a new key when none fits, and a new key
        // can't open an existing file.
        _secrets = FromJson<decltype(_secrets)>(Open(files::Read(_keyFile), files::Read(_file)));
    } catch (const std::runtime_error& error) {
        Log::Error("[CredentialStore] {} can't be read ({}) and was set aside as {}.", _file.string(), error.what(),
                   files::SetAside(_file).filename().string());
    }
}

std::string CredentialStore::GetString(std::string_view key) const {
    const auto entry = _secrets.find(key);
    return entry != _secrets.end() ? entry->second : std::string();
}

void CredentialStore::SetString(std::string_view key, std::string_view secret) {
    _secrets[std::string(key)] = secret;
    _changed = true;
}

void CredentialStore::DeleteKey(std::string_view key) {
    // The erase stands first: with _changed in front, a pending change would short-circuit it
    // away. A name that isn't there leaves _changed as it was.
    _changed = _secrets.erase(std::string(key)) > 0 || _changed;
}

void CredentialStore::DeleteAll() {
    _changed = !std::exchange(_secrets, {}).empty() || _changed;
}

bool CredentialStore::Flush() {
    if (!_changed) {
        return true;
    }
    Bytes sealed;
    try {
        sealed = Seal(Key(), ToJson(_secrets));
    } catch (const std::runtime_error& error) {
        Log::Error("[CredentialStore] {} could not be written: {}.", _file.string(), error.what());
        return false;
    }
    // Cleared before the write is answered, so that a change made meanwhile marks the store again
    // and a late success doesn't wipe that mark out.
    _changed = false;
    ++_unanswered;
    // The writer's own copies: a disk that hangs may hold the job past this store.
    auto refusal = std::make_shared<std::string>();
    std::optional<Bytes> newKey;
    // Until the writer confirms the key file, each flush carries the key along. It is the same
    // cached key, so writing it twice changes nothing.
    if (!_keyStored) {
        newKey = _key;
    }
    DiskWriter::Post(
        [file = _file, keyFile = _keyFile, newKey = std::move(newKey), sealed = std::move(sealed), refusal] {
            try {
                // When the key can't be written, the throw skips the secrets, so their file isn't
                // replaced by one whose key is not on disk.
                if (newKey) {
                    files::Replace(keyFile, *newKey, files::Readers::OwnerOnly);
                }
                files::Replace(file, sealed, files::Readers::OwnerOnly);
            } catch (const std::runtime_error& error) {
                *refusal = error.what();
            }
        },
        [this, alive = _alive, wroteKey = !_keyStored, refusal](std::exception_ptr error) {
            if (!*alive) {
                return;
            }
            --_unanswered;
            // The latest answer replaces earlier ones, which fits because each flush seals the
            // whole map.
            _lastRefused = error || !refusal->empty();
            if (!_lastRefused) {
                _keyStored = _keyStored || wroteKey;
                return;
            }
            Log::Error("[CredentialStore] {} could not be written: {}.", _file.string(),
                       error ? ErrorMessage(error) : *refusal);
            _changed = true; // still only in memory: the next flush seals them again
        },
        "the saved credentials");
    return true;
}

bool CredentialStore::WaitForWrites() {
    // A wait that gave up counts only while this store still has answers outstanding; otherwise
    // the last answer it got decides.
    if (!DiskWriter::WaitForAll() && _unanswered > 0) {
        return false;
    }
    return !_lastRefused;
}

} // namespace tolvane
