/*
 * Makes, loads and stores the room service's configuration, and signs and checks logins with the
 * key that its two pieces form. A configuration comes from `Generate`, `Load` or
 * `LoopbackForUser`, which joins these two with `Write`. Its pieces then go to `Sign`, the one
 * place where the key is put together: a client gets there through `Create` or `CreateNow`, a
 * server through `Verify`. The only state kept between calls is the table of last stamps in
 * `CreateNow`, behind its own lock. Room passwords take a separate path, `ProvePassword`, which
 * uses no key.
 */
#include "services/rooms/RoomsConfig.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/storage/Files.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace tolvane {
namespace {

using Piece = std::array<std::uint8_t, 32>;

// Pads each byte to two digits (10 becomes "0a"), so 32 bytes give the 64 digits that `ParsePiece`
// and `Verify` insist on.
std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        fmt::format_to(std::back_inserter(text), "{:02x}", byte);
    }
    return text;
}

// The inverse of `Hex`, though it takes upper-case digits as well. The length is checked first, as
// the loop reads two characters for every byte of the piece.
std::optional<Piece> ParsePiece(std::string_view text) {
    Piece piece{};
    if (text.size() != piece.size() * 2) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const char* first = text.data() + i * 2;
        // `from_chars` stops at the first character that isn't a digit: "4g" ends one character
        // early and is refused rather than read as 4.
        if (std::from_chars(first, first + 2, piece[i], 16).ptr != first + 2) {
            return std::nullopt;
        }
    }
    return piece;
}

Piece RandomPiece() {
    Piece piece{};
    // A failure throws, so a key is never built from a piece that wasn't filled.
    if (RAND_bytes(piece.data(), static_cast<int>(piece.size())) != 1) {
        throw std::runtime_error("the system gave no random bytes for the room key");
    }
    return piece;
}

/// A complaint that already names the file.
struct ConfigError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool IsRegionCode(std::string_view code) {
    return !code.empty() && code.size() <= 16 &&
           std::ranges::all_of(code, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

} // namespace

// Takes the region as it is given: the rules for code, host and port are applied by `Load`, when
// the file is read back.
RoomsConfig RoomsConfig::Generate(RoomRegion region) {
    return {.regions = {std::move(region)}, .pieces = {RandomPiece(), RandomPiece()}};
}

RoomsConfig RoomsConfig::Load(const std::filesystem::path& file) {
    // Builds the error and leaves the `throw` to the caller. Its type matters: `LoopbackForUser`
    // sets a file aside only on a `ConfigError`.
    const auto fail = [&](std::string_view what) { return ConfigError(fmt::format("{}: {}", file.string(), what)); };
    std::string text;
    try {
        text = files::ReadText(file);
    } catch (const std::exception&) {
        throw fail("can't be read");
    }
    RoomsConfig config;
    try {
        // A missing field makes `at` throw and a wrong type makes `get` throw; both end in the
        // general catch below.
        const Json json = ParseJson(text);
        for (const Json& entry : json.at("regions")) {
            RoomRegion region{entry.at("code").get<std::string>(), entry.at("host").get<std::string>(),
                              entry.at("port").get<int>()};
            if (!IsRegionCode(region.code) || region.host.empty() || region.port < 1 || region.port > 65535) {
                throw fail("a region needs a code of lower-case letters and digits, a host and a port");
            }
            config.regions.push_back(std::move(region));
        }
        const std::optional<Piece> a = ParsePiece(json.at("key").at("a").get<std::string>());
        const std::optional<Piece> b = ParsePiece(json.at("key").at("b").get<std::string>());
        if (!a || !b) {
            throw fail("each key piece must be 64 hexadecimal digits");
        }
        config.pieces = {*a, *b};
    } catch (const ConfigError&) {
        // `ConfigError` is a `std::exception` too, so this handler must stand first, or the
        // precise complaint would be replaced by the general one.
        throw;
    } catch (const std::exception&) {
        // Leaves out the cause's own message: a JSON parser may quote the text it stopped at, and
        // this text holds key pieces.
        throw fail("is not a rooms configuration (regions and key pieces)");
    }
    // An empty "regions" array passes the loop above without a complaint, so it is caught here.
    if (config.regions.empty()) {
        throw fail("names no region");
    }
    return config;
}

bool RoomsConfig::Write(const std::filesystem::path& file, bool overwrite) const {
    Json json;
    json["regions"] = Json::array();
    for (const RoomRegion& region : regions) {
        json["regions"].push_back({{"code", region.code}, {"host", region.host}, {"port", region.port}});
    }
    json["key"] = {{"a", Hex(pieces.a)}, {"b", Hex(pieces.b)}};
    std::string text = PrintJson(json, true) + "\n";
    // Declared after `text`, so it runs while the string still lives, and also when a write below
    // throws.
    const ScopeExit wipe([&] { OPENSSL_cleanse(text.data(), text.size()); });
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!overwrite) {
        // False tells `LoopbackForUser` that another process made the file first.
        return files::WriteIfAbsent(file, bytes, files::Readers::OwnerOnly);
    }
    files::Replace(file, bytes, files::Readers::OwnerOnly);
    return true;
}

void RoomsConfig::Save(const std::filesystem::path& file) const {
    Write(file, true);
}

// Each turn either returns, throws or goes round again. With no file, it makes one and returns; if
// `Write` finds that another game was quicker, the next turn loads that game's file.
RoomsConfig RoomsConfig::LoopbackForUser(const std::filesystem::path& file) {
    for (bool setAside = false;;) {
        if (std::filesystem::exists(file)) {
            try {
                return Load(file);
            } catch (const ConfigError& error) {
                // The pieces are ours alone to make: a file that holds none is kept for a look, and new ones are made.
                if (std::exchange(setAside, true)) {
                    // `exchange` yields the old value: false for the first bad file, true for a
                    // second, whose error goes to the caller. So one call sets aside one file at
                    // most.
                    throw;
                }
                // The file is moved while this argument is worked out. Without the call the bad
                // file would stay, `Write` would return false, and the next turn would throw.
                Log::Error("[RoomsConfig] {}; it was set aside as {}, and new key pieces are made.", error.what(),
                           files::SetAside(file).filename().string());
            }
        }
        const RoomsConfig config = Generate({.code = "eu", .host = "127.0.0.1", .port = DefaultPort});
        // Another game that starts at the same time may make them first: then both take its pieces.
        if (config.Write(file, false)) {
            return config;
        }
    }
}

// A variable that is set but empty counts as unset. With neither variable the file goes under the
// temporary directory. Nothing is created here; `Write` makes the directories.
std::filesystem::path RoomsConfig::UserLoopbackFile() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / "tolvane" / "loopback-rooms.json";
}

// The pointer leads into `regions`, so it holds only while that vector is neither changed nor
// destroyed. Null when no region has the code.
const RoomRegion* RoomsConfig::FindRegion(std::string_view code) const {
    const auto found = std::ranges::find(regions, code, &RoomRegion::code);
    return found == regions.end() ? nullptr : &*found;
}

std::string RoomAuthValues::Parameter(std::string_view name) const {
    const auto found = std::ranges::find(parameters, name, &std::pair<std::string, std::string>::first);
    return found == parameters.end() ? std::string() : found->second;
}

namespace RoomAuth {

std::string Sign(const RoomKeyPieces& pieces, std::string_view userId, std::string_view ts) {
    Piece key{};
    // The key goes on every way out, a failing digest included.
    const ScopeExit wipe([&] { OPENSSL_cleanse(key.data(), key.size()); });
    // For example, pieces 0x5a and 0x0f give the key byte 0x55.
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = pieces.a[i] ^ pieces.b[i];
    }
    std::string message;
    message.reserve(userId.size() + ts.size());
    message.append(userId).append(ts);
    // Room for the largest digest; SHA-256 fills 32 bytes, and `size` keeps the rest out of the
    // hexadecimal text.
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(), &size)) {
        throw std::runtime_error("the room authentication digest failed");
    }
    return Hex(std::span(digest.data(), size));
}

RoomAuthValues Create(const RoomKeyPieces& pieces, std::string userId, std::int64_t unixSeconds) {
    std::string ts = std::to_string(unixSeconds);
    // Must come before `ts` is moved into the parameters: the signature covers the very text that
    // is sent.
    std::string hmac = Sign(pieces, userId, ts);
    return {.userId = userId, .parameters = {{"userid", userId}, {"ts", std::move(ts)}, {"hmac", std::move(hmac)}}};
}

RoomAuthValues CreateNow(const RoomKeyPieces& pieces, const std::string& userId) {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // For the process, not a game: a server may outlive the game that reached it, and the next game its user.
    static std::mutex lock;
    static std::map<std::string, std::int64_t> lastStamps;
    std::int64_t stamp = now;
    {
        const std::lock_guard guard(lock);
        // A user not seen before starts at 0, so the first stamp is simply the current second.
        std::int64_t& last = lastStamps[userId];
        // A second Hello within one second would carry the same signature and be taken for a copy, so it counts on
        // from the last. But not from further ahead than a server allows: after a clock is set back, as when the
        // network puts a fast one right, counting on would stamp every Hello in the future until the clock caught up.
        stamp = now <= last && last - now < AheadSeconds ? last + 1 : now;
        // With the clock at 1000 and a last stamp of 1000, this call gives 1001 and the next 1002;
        // once the clock reads 1005, the stamp is 1005 again. A last stamp of 1300 is too far
        // ahead, and 1000 is used.
        last = stamp;
    }
    return Create(pieces, userId, stamp);
}

// Judges only the signature and its age, so a copy still passes within the window;
// `UsedSignatures` is what remembers those already used.
bool Verify(const RoomKeyPieces& pieces, std::string_view userId, std::string_view ts, std::string_view hmac,
            std::int64_t nowUnixSeconds) {
    std::int64_t stamp = 0;
    // The cheap checks come before the digest. Twelve digits always fit the 64-bit stamp, and the
    // digit test refuses a minus sign, which `from_chars` would accept. At a clock of 1000, stamps
    // from 700 to 1030 pass. The length test on `hmac` also guards the comparison below, which
    // reads 64 bytes of it.
    if (userId.empty() || ts.empty() || ts.size() > 12 || hmac.size() != 64 ||
        !std::ranges::all_of(ts, [](char c) { return c >= '0' && c <= '9'; }) ||
        std::from_chars(ts.data(), ts.data() + ts.size(), stamp).ptr != ts.data() + ts.size() ||
        stamp < nowUnixSeconds - WindowSeconds || stamp > nowUnixSeconds + AheadSeconds) {
        return false;
    }
    // Signs `ts` as it was received, not the parsed number, so leading zeros count as part of the
    // signed text.
    const std::string expected = Sign(pieces, userId, ts);
    return CRYPTO_memcmp(expected.data(), hmac.data(), expected.size()) == 0;
}

// Creator and joiner must feed the same bytes in the same order, so changing the purpose text or
// the layout makes their proofs differ.
PasswordProof ProvePassword(std::string_view roomName, std::string_view password) {
    static constexpr std::string_view Purpose = "tolvane room password";
    PasswordProof proof{};
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const ScopeExit release([&] { EVP_MD_CTX_free(context); });
    // Without it, room "ab" with password "c" and room "a" with password "bc" would give the same
    // digest.
    const std::uint8_t separator = 0;
    // The chain stops at its first failure, so a null context reaches none of the digest calls;
    // freeing a null context does nothing.
    const bool ok = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(context, Purpose.data(), Purpose.size()) == 1 &&
                    EVP_DigestUpdate(context, &separator, 1) == 1 &&
                    EVP_DigestUpdate(context, roomName.data(), roomName.size()) == 1 &&
                    EVP_DigestUpdate(context, &separator, 1) == 1 &&
                    EVP_DigestUpdate(context, password.data(), password.size()) == 1 &&
                    EVP_DigestFinal_ex(context, proof.data(), nullptr) == 1;
    if (!ok) {
        throw std::runtime_error("the room password digest failed");
    }
    return proof;
}

} // namespace RoomAuth
} // namespace tolvane
