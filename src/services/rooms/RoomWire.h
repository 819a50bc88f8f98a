#pragma once

#include "engine/math/Pose.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tolvane {

/// The words that the game and the room server speak over UDP, and the limits that the server holds every peer to.
///
/// A client sends one message a packet. The server sends bundles: each packet is a row of messages, each behind its
/// length (seven bits a byte), so that one flush of a room reaches a player as one datagram. Numbers are little-endian;
/// texts are UTF-8 behind their byte count. Every decoder checks each length against the bytes left and against these
/// limits, and answers nothing for a packet that breaks one: the server then drops the peer that sent it.
namespace RoomLimits {
inline constexpr int MaxPlayers = 16;
inline constexpr int MaxWords = 32;            // of one networked object
inline constexpr int MaxObjectsPerPlayer = 32; // alive at once
inline constexpr int MaxRpcBytes = 64;
inline constexpr int MaxProperties = 8; // of one room
inline constexpr int MaxTextBytes = 64; // names, ids, property keys and texts
inline constexpr int MaxClientPacket = 512;
inline constexpr int MaxRooms = 1024; // of one region
// An honest game sends at most 57 messages a second (a player on foot: 55 states of its car and its figure, and two
// pings), and 16 at once when it makes up for a stalled frame.
inline constexpr float MessagesPerSecond = 120.0f;
inline constexpr float MessageBurst = 240.0f;
// Beyond this, though within what is allowed, a peer sends faster than any game, and is sent its room's states once a
// tick rather than at every flush of the server. The burst is a second of it: a game makes up a stalled frame with 16.
inline constexpr float GameMessagesPerSecond = 80.0f;
inline constexpr float GameMessageBurst = 80.0f;
// Bytes of one player's states that each of the others is sent, a second: a game writes at most some 3,000 (its car
// and its figure 25 times a second, and all of their words once a second). Beyond that a state goes to nobody: sent
// unreliably, as a game sends them, it isn't even read; sent reliably, it is kept for the room's record. So a crowd
// writing whole states as fast as it may costs the server what players do.
inline constexpr float RelayedStateBytesPerSecond = 6000.0f;
inline constexpr float RelayedStateBytesBurst = 8000.0f; // all 32 objects of a player written at once
inline constexpr int TickRate = 25;                      // Hz, of every room's clock
} // namespace RoomLimits

/// A player of one room: 1 for the first to enter, counting up, never given twice in a room. 0 is nobody.
using PlayerId = std::uint16_t;
inline constexpr PlayerId NoPlayer = 0;

/// A networked object of one room, the same on every peer. Its high half is the spawner's player id.
using ObjectId = std::uint32_t;

using RoomPropertyValue = std::variant<std::int32_t, std::string>;
using RoomProperties = std::map<std::string, RoomPropertyValue>;

/// Why a room, a lobby or a connection ended, or why a start was refused.
enum class RoomEndReason : std::uint8_t {
    Normal,
    Cancelled,
    RoomClosed,
    RoomNotFound,
    ServiceBusy,
    RoomFull,
    ServiceTimeout,
    ConnectionTimeout,
    ConnectionFailed,
    AuthenticationFailed,
    WrongPassword,
    InvalidArguments,
    ProtocolViolation,
    Disconnected,
};
inline constexpr int RoomEndReasonCount = 14;

/// The name by which logs and analytics know the reason: "Normal", "RoomFull", ...
std::string_view RoomEndReasonName(RoomEndReason reason);

/// What becomes of an object when the player holding its state authority leaves the room.
enum class AuthorityRule : std::uint8_t {
    DespawnWithHolder, // a player's own figure
    StayWithoutHolder, // a car: it stays where it is, held by nobody, until someone asks for it
    PassToMaster,      // a referee of the room: the new master client takes it over
};

/// The template of a room's referee of seats, whose holder answers every seat request: only the master client spawns
/// one, and always as `PassToMaster`.
inline constexpr std::uint32_t RefereeTemplateKey = 0x53415231;

/// One room as the lobby lists it.
struct RoomEntry {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool open = true;
    RoomProperties properties;
    bool operator==(const RoomEntry&) const = default;
};

/// How a client asks to enter a room.
enum class StartMode : std::uint8_t {
    Join,         // the named room, which must exist
    Create,       // the named room, which must not exist
    JoinOrCreate, // the named room, made when missing
    QuickJoin,    // any open room whose properties include the given ones, or a new one when creation is allowed
};

/// A pose as it travels: the position whole, the rotation in 32 bits (the three smallest components, 10 bits each).
std::uint32_t PackRotation(const Quat& rotation);
Quat UnpackRotation(std::uint32_t packed);

/// The latest state of an object that one tick of its holder wrote: the pose and a run of its words together.
struct ObjectState {
    ObjectId object = 0;
    std::uint32_t tick = 0; // of the room clock, as the sender saw it
    std::optional<Pose> pose;
    // The holder's count of the object's teleports, its low byte, travelling with every pose: a reader that sees it
    // change jumps to the pose instead of blending. A jump so never rests on the one state that made it, which a
    // line may lose, a server shed or a newer state overtake; whichever state comes next says it again.
    std::uint8_t teleports = 0;
    std::uint8_t firstWord = 0;
    std::vector<std::uint32_t> words;
    bool operator==(const ObjectState&) const = default;
};

/// An object whole, as a spawn announces it and a snapshot carries it.
struct ObjectRecord {
    ObjectId object = 0;
    std::uint32_t templateKey = 0;
    AuthorityRule rule = AuthorityRule::StayWithoutHolder;
    PlayerId authority = NoPlayer;
    std::uint32_t tick = 0;
    std::uint32_t teleports = 0; // counts the teleports that it has made
    Pose pose;
    std::vector<std::uint32_t> words;
    bool operator==(const ObjectRecord&) const = default;
};

struct RoomPlayer {
    PlayerId id = NoPlayer;
    std::string userId;
    bool operator==(const RoomPlayer&) const = default;
};

/// A salted digest of a room password: what a creator and a joiner send in place of the password.
using PasswordProof = std::array<std::uint8_t, 32>;

namespace ClientMessage {
/// The first message of every connection.
struct Hello {
    std::string userId;
    std::string ts;
    std::string hmac;
    bool operator==(const Hello&) const = default;
};
/// Asks for the room list, now and whenever it changes.
struct WatchLobby {
    bool operator==(const WatchLobby&) const = default;
};
struct Start {
    StartMode mode = StartMode::Join;
    std::string roomName;
    std::uint8_t maxPlayers = RoomLimits::MaxPlayers;
    RoomProperties properties;
    std::optional<PasswordProof> password;
    bool operator==(const Start&) const = default;
};
struct Spawn {
    ObjectRecord record;
    bool operator==(const Spawn&) const = default;
};
struct State {
    ObjectState state;
    bool operator==(const State&) const = default;
};
struct Despawn {
    ObjectId object = 0;
    bool operator==(const Despawn&) const = default;
};
/// Decided at once, without asking the holder: a car goes to the room's master client, or to a player whom the master
/// granted it a moment before; a figure only to its spawner; a referee only to the master. Otherwise the answer names
/// the holder as it is.
struct RequestAuthority {
    ObjectId object = 0;
    bool operator==(const RequestAuthority&) const = default;
};
/// From the room's master client, whose referee decides who may take a car: lets `player` take the state authority
/// of that object with its next request, for as long as the referee's reservation lasts. From anyone else it counts
/// for nothing.
struct GrantAuthority {
    ObjectId object = 0;
    PlayerId player = NoPlayer;
    bool operator==(const GrantAuthority&) const = default;
};
/// A call on an object: to its state authority, or, from that authority only, to one player.
struct Rpc {
    ObjectId object = 0;
    std::uint32_t key = 0;
    PlayerId target = NoPlayer; // NoPlayer: the object's state authority
    std::vector<std::uint8_t> payload;
    bool operator==(const Rpc&) const = default;
};
struct Ping {
    std::uint32_t nonce = 0;
    bool operator==(const Ping&) const = default;
};
} // namespace ClientMessage

using ClientMessageAny =
    std::variant<ClientMessage::Hello, ClientMessage::WatchLobby, ClientMessage::Start, ClientMessage::Spawn,
                 ClientMessage::State, ClientMessage::Despawn, ClientMessage::RequestAuthority, ClientMessage::Rpc,
                 ClientMessage::Ping, ClientMessage::GrantAuthority>;

namespace ServerMessage {
struct Welcome {
    std::string region;
    bool operator==(const Welcome&) const = default;
};
struct Refused {
    RoomEndReason reason = RoomEndReason::Normal;
    bool operator==(const Refused&) const = default;
};
struct RoomList {
    std::vector<RoomEntry> rooms;
    bool operator==(const RoomList&) const = default;
};
/// The room as it is when the player enters: a full snapshot for a late joiner.
struct Joined {
    RoomEntry room;
    PlayerId localPlayer = NoPlayer;
    PlayerId master = NoPlayer;
    std::uint32_t tick = 0;
    std::vector<RoomPlayer> players;
    std::vector<ObjectRecord> objects;
    bool operator==(const Joined&) const = default;
};
struct PlayerJoined {
    RoomPlayer player;
    bool operator==(const PlayerJoined&) const = default;
};
struct PlayerLeft {
    PlayerId player = NoPlayer;
    bool operator==(const PlayerLeft&) const = default;
};
struct MasterChanged {
    PlayerId master = NoPlayer;
    bool operator==(const MasterChanged&) const = default;
};
struct Spawned {
    ObjectRecord record;
    bool operator==(const Spawned&) const = default;
};
struct State {
    ObjectState state;
    bool operator==(const State&) const = default;
};
struct Despawned {
    ObjectId object = 0;
    bool operator==(const Despawned&) const = default;
};
struct Authority {
    ObjectId object = 0;
    PlayerId holder = NoPlayer;
    bool operator==(const Authority&) const = default;
};
struct Rpc {
    ObjectId object = 0;
    std::uint32_t key = 0;
    PlayerId sender = NoPlayer;
    std::vector<std::uint8_t> payload;
    bool operator==(const Rpc&) const = default;
};
struct Pong {
    std::uint32_t nonce = 0;
    std::uint32_t roomMs = 0; // the room's clock when it was sent, in ms; 0 outside a room
    bool operator==(const Pong&) const = default;
};
} // namespace ServerMessage

using ServerMessageAny =
    std::variant<ServerMessage::Welcome, ServerMessage::Refused, ServerMessage::RoomList, ServerMessage::Joined,
                 ServerMessage::PlayerJoined, ServerMessage::PlayerLeft, ServerMessage::MasterChanged,
                 ServerMessage::Spawned, ServerMessage::State, ServerMessage::Despawned, ServerMessage::Authority,
                 ServerMessage::Rpc, ServerMessage::Pong>;

namespace RoomWire {
std::vector<std::uint8_t> Encode(const ClientMessageAny& message);
/// Nothing when the packet breaks the format or a limit.
std::optional<ClientMessageAny> DecodeClient(std::span<const std::uint8_t> packet);

/// Appends one message, behind its length, to a bundle.
void Append(std::vector<std::uint8_t>& bundle, const ServerMessageAny& message);
/// Cuts a bundle into pieces of whole messages, each at most `limit` bytes and so a bundle of its own, in order, into
/// `pieces` (which it clears and which point into the bundle). A message larger than the limit alone is left out;
/// returns how many were. What follows a break in the bundle is left out as well.
std::size_t Cut(std::span<const std::uint8_t> bundle, std::size_t limit,
                std::vector<std::span<const std::uint8_t>>& pieces);
/// Nothing when any message of the bundle is broken: a bundle is taken whole or not at all.
std::optional<std::vector<ServerMessageAny>> DecodeServer(std::span<const std::uint8_t> bundle);

/// Writes a state into the record of its object, which the caller has found to hold the state's words.
void ApplyState(ObjectRecord& record, const ObjectState& state);
} // namespace RoomWire

} // namespace tolvane
