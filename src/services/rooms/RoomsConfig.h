#pragma once

#include "services/rooms/RoomWire.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tolvane {

/// One region of the room service: a server process and the address at which players reach it.
struct RoomRegion {
    std::string code;
    std::string host = "127.0.0.1";
    int port = 0;
    bool operator==(const RoomRegion&) const = default;
};

/// The two 32-byte pieces whose byte-wise XOR is the key of the service's custom authentication. The key itself
/// exists only inside one signing or checking call.
struct RoomKeyPieces {
    std::array<std::uint8_t, 32> a{};
    std::array<std::uint8_t, 32> b{};
    bool operator==(const RoomKeyPieces&) const = default;
};

/// What a `rooms.config` file holds: the regions and the key pieces. The game reads it to reach the servers, and
/// `tolvane-rooms --config` serves one of its regions. Written with owner-only permissions, as it holds a secret.
struct RoomsConfig {
    static constexpr int DefaultPort = 47615;

    std::vector<RoomRegion> regions;
    RoomKeyPieces pieces;

    /// Fresh random pieces and one region.
    static RoomsConfig Generate(RoomRegion region);
    /// Throws std::runtime_error with a line that names the file and what is wrong with it, never a key.
    static RoomsConfig Load(const std::filesystem::path& file);
    void Save(const std::filesystem::path& file) const;

    /// The configuration used when none is given: one region on loopback, with pieces generated the first time for
    /// this user and kept in the file, so that every game of the user meets on the same server. Games that start at
    /// once all take the pieces of the first. A file that can't be used is set aside, and new pieces are made.
    static RoomsConfig LoopbackForUser(const std::filesystem::path& file);
    /// `$XDG_CONFIG_HOME/tolvane/loopback-rooms.json`, or under `~/.config`.
    static std::filesystem::path UserLoopbackFile();

    const RoomRegion* FindRegion(std::string_view code) const;

private:
    /// False when the file was there already and `overwrite` is not set.
    bool Write(const std::filesystem::path& file, bool overwrite) const;
};

/// The authentication values of one connection: the user id and the parameters "userid", "ts" and "hmac".
struct RoomAuthValues {
    std::string userId;
    std::vector<std::pair<std::string, std::string>> parameters;

    /// Empty when missing.
    std::string Parameter(std::string_view name) const;
};

namespace RoomAuth {
inline constexpr std::int64_t WindowSeconds = 300; // how far "ts" may lie behind the server's clock
inline constexpr std::int64_t AheadSeconds = 30;   // and ahead of it: a clock a little fast, or many connections

/// HMAC-SHA256 of the UTF-8 user id followed by `ts`, as 64 lower-case hexadecimal digits.
std::string Sign(const RoomKeyPieces& pieces, std::string_view userId, std::string_view ts);
/// The values for a user at that Unix time.
RoomAuthValues Create(const RoomKeyPieces& pieces, std::string userId, std::int64_t unixSeconds);
/// The values for a user now, never with a "ts" given to that user before in this process, unless its clock has since
/// been set back: a server lets one connection in on a signature, and a user's lobby and room are often reached
/// within one second. The stamp runs ahead of the clock only by the connections made faster than one a second, and
/// never by as much as `AheadSeconds`: a clock set back further starts the stamps again from now.
RoomAuthValues CreateNow(const RoomKeyPieces& pieces, const std::string& userId);
/// Compares in constant time, and refuses a "ts" outside the window (behind or ahead) or not in decimal digits.
bool Verify(const RoomKeyPieces& pieces, std::string_view userId, std::string_view ts, std::string_view hmac,
            std::int64_t nowUnixSeconds);

/// A digest of the password salted with the room's name: the creator's and a joiner's are compared by the server.
/// It is never the room's public "pwh".
PasswordProof ProvePassword(std::string_view roomName, std::string_view password);
} // namespace RoomAuth

} // namespace tolvane
