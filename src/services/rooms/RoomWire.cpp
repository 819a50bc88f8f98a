/*
 * Turns room messages into bytes and back, with the same field order in each pair of write and
 * read functions. A message starts with one byte for its kind, its index in the variant, and its
 * fields follow without padding. A client packet holds one message; the server's messages are
 * strung into bundles, each behind its length, which Cut splits between messages to fit a size
 * limit. Decoding gathers faults in the Reader and judges them once at the end, so a message is
 * accepted only when it was read without fault to its last byte. Changing a field or a kind means
 * changing both directions together.
 */
#include "services/rooms/RoomWire.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace tolvane {
namespace {

// Numbers are copied to and from memory as they lie, without swapping bytes: the 16-bit value
// 0x0102 travels as 02 01.
static_assert(std::endian::native == std::endian::little, "the wire is little-endian, and so is every target");

// Appends to a vector that belongs to the caller and must outlive the writer. What the vector
// already holds stays, which lets Append write straight into a growing bundle.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& bytes) : _bytes(bytes) {}

    void U8(std::uint8_t value) { _bytes.push_back(value); }
    void U16(std::uint16_t value) { Raw(&value, sizeof value); }
    void U32(std::uint32_t value) { Raw(&value, sizeof value); }
    void F32(float value) { Raw(&value, sizeof value); }
    void Text(const std::string& text) {
        // Longer text is cut to the limit, because the reader turns down any size above it and the
        // whole message would be lost with it.
        const std::size_t size = std::min<std::size_t>(text.size(), RoomLimits::MaxTextBytes);
        U8(static_cast<std::uint8_t>(size));
        Raw(text.data(), size);
    }
    void Bytes(std::span<const std::uint8_t> bytes) { Raw(bytes.data(), bytes.size()); }
    void Raw(const void* data, std::size_t size) {
        const auto* begin = static_cast<const std::uint8_t*>(data);
        _bytes.insert(_bytes.end(), begin, begin + size);
    }

private:
    std::vector<std::uint8_t>& _bytes;
};

/// Reads until the first fault, and then only zeros: the caller checks Ok() once at the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    bool Ok() const { return _ok; }
    // Bytes left over count as a failure too, so a message with something trailing behind its
    // fields is not accepted.
    bool AtEnd() const { return _ok && _at == _bytes.size(); }
    void Fail() { _ok = false; }

    std::uint8_t U8() {
        std::uint8_t value = 0;
        Raw(&value, sizeof value);
        return value;
    }
    std::uint16_t U16() {
        std::uint16_t value = 0;
        Raw(&value, sizeof value);
        return value;
    }
    std::uint32_t U32() {
        std::uint32_t value = 0;
        Raw(&value, sizeof value);
        return value;
    }
    float F32() {
        float value = 0.0f;
        Raw(&value, sizeof value);
        // NaN and infinity are refused here, so a decoded position holds only finite numbers.
        if (!std::isfinite(value)) {
            Fail();
            return 0.0f;
        }
        return value;
    }
    std::string Text() {
        const std::size_t size = U8();
        // The announced size is checked against both the limit and the bytes that are really left
        // before any text is built.
        if (size > RoomLimits::MaxTextBytes || !Has(size)) {
            Fail();
            return {};
        }
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _at), size);
        _at += size;
        return text;
    }
    /// A count that must not pass the limit.
    std::size_t Count(std::size_t count, std::size_t limit) {
        // Going back to 0 on a fault keeps the announced number from sizing an allocation or
        // driving a loop. The limit itself is still allowed.
        if (count > limit) {
            Fail();
            return 0;
        }
        return count;
    }
    // Reads an enum whose valid values run from 0 to count - 1. With a count of 3, the bytes 0, 1
    // and 2 pass and 3 is a fault, so a new enumerator needs a larger count at its call.
    template <class Enum>
    Enum Choice(int count) {
        const std::uint8_t value = U8();
        if (value >= count) {
            Fail();
            return Enum{};
        }
        return static_cast<Enum>(value);
    }
    std::vector<std::uint8_t> Bytes(std::size_t size) {
        if (!Has(size)) {
            Fail();
            return {};
        }
        std::vector<std::uint8_t> bytes(_bytes.begin() + static_cast<std::ptrdiff_t>(_at),
                                        _bytes.begin() + static_cast<std::ptrdiff_t>(_at + size));
        _at += size;
        return bytes;
    }
    // On a fault `out` is left untouched, which is why the callers start their values at zero. The
    // position moves only after a full read.
    void Raw(void* out, std::size_t size) {
        if (!Has(size)) {
            Fail();
            return;
        }
        std::memcpy(out, _bytes.data() + _at, size);
        _at += size;
    }

private:
    // `_at` never passes the end, so the subtraction can't wrap, whereas adding a large size to
    // `_at` might. After a fault it is false even for a size of 0.
    bool Has(std::size_t size) const { return _ok && _bytes.size() - _at >= size; }

    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
    bool _ok = true;
};

// Pieces shared by both directions

void WritePose(Writer& out, const Pose& pose) {
    out.F32(pose.position.x);
    out.F32(pose.position.y);
    out.F32(pose.position.z);
    // The rotation takes 4 bytes instead of 16, which makes a pose 16 bytes in all. It loses some
    // precision on the way; see PackRotation.
    out.U32(PackRotation(pose.rotation));
}

Pose ReadPose(Reader& in) {
    Pose pose;
    pose.position.x = in.F32();
    pose.position.y = in.F32();
    pose.position.z = in.F32();
    pose.rotation = UnpackRotation(in.U32());
    return pose;
}

void WriteWords(Writer& out, const std::vector<std::uint32_t>& words) {
    // The count has one byte, so a list must hold no more than 255 words, and the reader takes no
    // more than RoomLimits::MaxWords.
    out.U8(static_cast<std::uint8_t>(words.size()));
    for (const std::uint32_t word : words) {
        out.U32(word);
    }
}

std::vector<std::uint32_t> ReadWords(Reader& in, std::size_t limit) {
    // The limit is applied before the vector is made. If the bytes run out midway, the remaining
    // words are zeros and the reader's fault gets the message dropped.
    std::vector<std::uint32_t> words(in.Count(in.U8(), limit));
    for (std::uint32_t& word : words) {
        word = in.U32();
    }
    return words;
}

void WriteProperties(Writer& out, const RoomProperties& properties) {
    out.U8(static_cast<std::uint8_t>(properties.size()));
    for (const auto& [key, value] : properties) {
        out.Text(key);
        // A byte tells the type of the value: 0 for a number, 1 for text. The number's sign
        // survives the casts: -1 travels as 0xFFFFFFFF and is read back as -1.
        if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) {
            out.U8(0);
            out.U32(static_cast<std::uint32_t>(*number));
        } else {
            out.U8(1);
            out.Text(std::get<std::string>(value));
        }
    }
}

RoomProperties ReadProperties(Reader& in) {
    RoomProperties properties;
    const std::size_t count = in.Count(in.U8(), RoomLimits::MaxProperties);
    // Stops at the first fault, as the reads after it would give only empty keys.
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        std::string key = in.Text();
        RoomPropertyValue value;
        switch (in.U8()) {
        case 0:
            value = static_cast<std::int32_t>(in.U32());
            break;
        case 1:
            value = in.Text();
            break;
        default:
            in.Fail();
            break;
        }
        // An empty key or one that came before is a fault, so of two values for one key neither is
        // silently preferred.
        if (key.empty() || !properties.emplace(std::move(key), std::move(value)).second) {
            in.Fail();
        }
    }
    return properties;
}

void WriteState(Writer& out, const ObjectState& state) {
    out.U32(state.object);
    out.U32(state.tick);
    // The pose is optional, and the jump counter goes only with it. A state without a pose costs
    // one zero byte in their place.
    out.U8(state.pose ? 1 : 0);
    if (state.pose) {
        WritePose(out, *state.pose);
        out.U8(state.teleports);
    }
    out.U8(state.firstWord);
    WriteWords(out, state.words);
}

ObjectState ReadState(Reader& in) {
    ObjectState state;
    state.object = in.U32();
    state.tick = in.U32();
    const std::uint8_t flags = in.U8();
    // Only the lowest bit has a meaning. Any other bit is a fault, since the reader couldn't tell
    // what fields it stands for.
    if (flags > 1) {
        in.Fail();
    }
    if (flags & 1) {
        state.pose = ReadPose(in);
        state.teleports = in.U8();
    }
    state.firstWord = in.U8();
    state.words = ReadWords(in, RoomLimits::MaxWords);
    // The words replace a run of the object's words: a first word of 3 with 4 words covers words 3
    // to 6. A run that passes the limit is refused here; ApplyState doesn't check it again.
    if (state.firstWord + state.words.size() > RoomLimits::MaxWords) {
        in.Fail();
    }
    return state;
}

void WriteRecord(Writer& out, const ObjectRecord& record) {
    out.U32(record.object);
    out.U32(record.templateKey);
    out.U8(static_cast<std::uint8_t>(record.rule));
    out.U16(record.authority);
    out.U32(record.tick);
    // A record carries the full 32-bit count of jumps, while a state carries one byte of it.
    // ApplyState joins the two.
    out.U32(record.teleports);
    WritePose(out, record.pose);
    WriteWords(out, record.words);
}

ObjectRecord ReadRecord(Reader& in) {
    ObjectRecord record;
    record.object = in.U32();
    record.templateKey = in.U32();
    record.rule = in.Choice<AuthorityRule>(3);
    record.authority = in.U16();
    record.tick = in.U32();
    record.teleports = in.U32();
    record.pose = ReadPose(in);
    record.words = ReadWords(in, RoomLimits::MaxWords);
    return record;
}

void WriteEntry(Writer& out, const RoomEntry& entry) {
    out.Text(entry.name);
    out.U8(static_cast<std::uint8_t>(entry.playerCount));
    out.U8(static_cast<std::uint8_t>(entry.maxPlayers));
    out.U8(entry.open ? 1 : 0);
    WriteProperties(out, entry.properties);
}

RoomEntry ReadEntry(Reader& in) {
    RoomEntry entry;
    entry.name = in.Text();
    entry.playerCount = in.U8();
    entry.maxPlayers = in.U8();
    entry.open = in.U8() != 0;
    entry.properties = ReadProperties(in);
    // A room's limit may not pass the game's, nor its player count its own limit. Both bytes would
    // otherwise allow up to 255.
    if (entry.maxPlayers > RoomLimits::MaxPlayers || entry.playerCount > entry.maxPlayers) {
        in.Fail();
    }
    return entry;
}

void WritePlayer(Writer& out, const RoomPlayer& player) {
    out.U16(player.id);
    out.Text(player.userId);
}

RoomPlayer ReadPlayer(Reader& in) {
    RoomPlayer player;
    player.id = in.U16();
    player.userId = in.Text();
    // NoPlayer stands for the absence of a player, so it can't be the id of one.
    if (player.id == NoPlayer) {
        in.Fail();
    }
    return player;
}

/// A call on an object has one layout both ways; only the player differs: its target, or its sender.
template <class Call, PlayerId Call::* Player>
void WriteCall(Writer& out, const Call& call) {
    out.U32(call.object);
    out.U32(call.key);
    out.U16(call.*Player);
    out.U8(static_cast<std::uint8_t>(call.payload.size()));
    out.Bytes(call.payload);
}

template <class Call, PlayerId Call::* Player>
Call ReadCall(Reader& in) {
    Call call;
    call.object = in.U32();
    call.key = in.U32();
    call.*Player = in.U16();
    // A size over the limit becomes 0 with the fault set, so nothing is copied for it.
    call.payload = in.Bytes(in.Count(in.U8(), RoomLimits::MaxRpcBytes));
    return call;
}

/// A message counts only when its reader has used it up exactly, without a fault.
template <class Message>
std::optional<Message> Whole(const Reader& in, std::optional<Message> message) {
    // The readers hand back a message even after a fault, filled up with zeros, so their result
    // must pass through here before use.
    return message && in.AtEnd() ? std::move(message) : std::nullopt;
}

// Client to server

struct ClientWriter {
    // std::visit picks the overload by the message's type, and a type without one fails to
    // compile. The order of the fields within an overload is not checked by anything, so it has to
    // be kept equal to ReadClient by hand.
    Writer& out;
    void operator()(const ClientMessage::Hello& m) const {
        out.Text(m.userId);
        out.Text(m.ts);
        out.Text(m.hmac);
    }
    void operator()(const ClientMessage::WatchLobby&) const {}
    void operator()(const ClientMessage::Start& m) const {
        out.U8(static_cast<std::uint8_t>(m.mode));
        out.Text(m.roomName);
        out.U8(m.maxPlayers);
        WriteProperties(out, m.properties);
        // The proof has a fixed size, so a byte for whether it is there is enough and no length is
        // sent.
        out.U8(m.password ? 1 : 0);
        if (m.password) {
            out.Bytes(*m.password);
        }
    }
    void operator()(const ClientMessage::Spawn& m) const { WriteRecord(out, m.record); }
    void operator()(const ClientMessage::State& m) const { WriteState(out, m.state); }
    void operator()(const ClientMessage::Despawn& m) const { out.U32(m.object); }
    void operator()(const ClientMessage::RequestAuthority& m) const { out.U32(m.object); }
    void operator()(const ClientMessage::Rpc& m) const {
        WriteCall<ClientMessage::Rpc, &ClientMessage::Rpc::target>(out, m);
    }
    void operator()(const ClientMessage::Ping& m) const { out.U32(m.nonce); }
    void operator()(const ClientMessage::GrantAuthority& m) const {
        out.U32(m.object);
        out.U16(m.player);
    }
};

std::optional<ClientMessageAny> ReadClient(Reader& in) {
    ClientMessageAny message;
    // The case numbers are the places of the types in ClientMessageAny. A type put in the middle
    // of the variant would shift the ones behind it, so this switch has to follow. An empty packet
    // reads as kind 0 with the fault set, and Whole turns it down.
    switch (in.U8()) {
    case 0:
        // Braces evaluate their parts from left to right, so the three texts are read in the order
        // they were written. Function arguments in parentheses would give no such promise.
        message = ClientMessage::Hello{in.Text(), in.Text(), in.Text()};
        break;
    case 1:
        message = ClientMessage::WatchLobby{};
        break;
    case 2: {
        ClientMessage::Start start;
        start.mode = in.Choice<StartMode>(4);
        start.roomName = in.Text();
        start.maxPlayers = in.U8();
        start.properties = ReadProperties(in);
        switch (in.U8()) {
        case 0:
            break;
        case 1:
            in.Raw(start.password.emplace().data(), sizeof(PasswordProof));
            break;
        default:
            in.Fail();
            break;
        }
        message = std::move(start);
        break;
    }
    case 3:
        message = ClientMessage::Spawn{ReadRecord(in)};
        break;
    case 4:
        message = ClientMessage::State{ReadState(in)};
        break;
    case 5:
        message = ClientMessage::Despawn{in.U32()};
        break;
    case 6:
        message = ClientMessage::RequestAuthority{in.U32()};
        break;
    case 7:
        message = ReadCall<ClientMessage::Rpc, &ClientMessage::Rpc::target>(in);
        break;
    case 8:
        message = ClientMessage::Ping{in.U32()};
        break;
    case 9:
        message = ClientMessage::GrantAuthority{in.U32(), in.U16()};
        break;
    default:
        return std::nullopt;
    }
    return message;
}

// Server to client

struct ServerWriter {
    Writer& out;
    void operator()(const ServerMessage::Welcome& m) const { out.Text(m.region); }
    void operator()(const ServerMessage::Refused& m) const { out.U8(static_cast<std::uint8_t>(m.reason)); }
    void operator()(const ServerMessage::RoomList& m) const {
        // The number of rooms has two bytes, as has the number of objects below, while the
        // players' has one.
        out.U16(static_cast<std::uint16_t>(m.rooms.size()));
        for (const RoomEntry& entry : m.rooms) {
            WriteEntry(out, entry);
        }
    }
    void operator()(const ServerMessage::Joined& m) const {
        WriteEntry(out, m.room);
        out.U16(m.localPlayer);
        out.U16(m.master);
        out.U32(m.tick);
        out.U8(static_cast<std::uint8_t>(m.players.size()));
        for (const RoomPlayer& player : m.players) {
            WritePlayer(out, player);
        }
        out.U16(static_cast<std::uint16_t>(m.objects.size()));
        for (const ObjectRecord& record : m.objects) {
            WriteRecord(out, record);
        }
    }
    void operator()(const ServerMessage::PlayerJoined& m) const { WritePlayer(out, m.player); }
    void operator()(const ServerMessage::PlayerLeft& m) const { out.U16(m.player); }
    void operator()(const ServerMessage::MasterChanged& m) const { out.U16(m.master); }
    void operator()(const ServerMessage::Spawned& m) const { WriteRecord(out, m.record); }
    void operator()(const ServerMessage::State& m) const { WriteState(out, m.state); }
    void operator()(const ServerMessage::Despawned& m) const { out.U32(m.object); }
    void operator()(const ServerMessage::Authority& m) const {
        out.U32(m.object);
        out.U16(m.holder);
    }
    void operator()(const ServerMessage::Rpc& m) const {
        WriteCall<ServerMessage::Rpc, &ServerMessage::Rpc::sender>(out, m);
    }
    void operator()(const ServerMessage::Pong& m) const {
        out.U32(m.nonce);
        out.U32(m.roomMs);
    }
};

std::optional<ServerMessageAny> ReadServer(Reader& in) {
    ServerMessageAny message;
    // Numbered like the client's kinds, by the places in ServerMessageAny, but the two sets are
    // separate: kind 2 is Start from a client and RoomList from the server.
    switch (in.U8()) {
    case 0:
        message = ServerMessage::Welcome{in.Text()};
        break;
    case 1:
        message = ServerMessage::Refused{in.Choice<RoomEndReason>(RoomEndReasonCount)};
        break;
    case 2: {
        ServerMessage::RoomList list;
        // Each list is sized once from its checked count and then filled in place. After a fault
        // the count is 0 or the remaining entries stay blank, and the whole message is dropped
        // later.
        list.rooms.resize(in.Count(in.U16(), RoomLimits::MaxRooms));
        for (RoomEntry& entry : list.rooms) {
            entry = ReadEntry(in);
        }
        message = std::move(list);
        break;
    }
    case 3: {
        ServerMessage::Joined joined;
        joined.room = ReadEntry(in);
        joined.localPlayer = in.U16();
        joined.master = in.U16();
        joined.tick = in.U32();
        joined.players.resize(in.Count(in.U8(), RoomLimits::MaxPlayers));
        for (RoomPlayer& player : joined.players) {
            player = ReadPlayer(in);
        }
        // A room can't hold more objects than its largest number of players may own together,
        // which bounds the list well before memory does.
        joined.objects.resize(
            in.Count(in.U16(), static_cast<std::size_t>(RoomLimits::MaxPlayers * RoomLimits::MaxObjectsPerPlayer)));
        for (ObjectRecord& record : joined.objects) {
            record = ReadRecord(in);
        }
        message = std::move(joined);
        break;
    }
    case 4:
        message = ServerMessage::PlayerJoined{ReadPlayer(in)};
        break;
    case 5:
        message = ServerMessage::PlayerLeft{in.U16()};
        break;
    case 6:
        message = ServerMessage::MasterChanged{in.U16()};
        break;
    case 7:
        message = ServerMessage::Spawned{ReadRecord(in)};
        break;
    case 8:
        message = ServerMessage::State{ReadState(in)};
        break;
    case 9:
        message = ServerMessage::Despawned{in.U32()};
        break;
    case 10: {
        ServerMessage::Authority authority;
        authority.object = in.U32();
        authority.holder = in.U16();
        message = authority;
        break;
    }
    case 11:
        message = ReadCall<ServerMessage::Rpc, &ServerMessage::Rpc::sender>(in);
        break;
    case 12: {
        const std::uint32_t nonce = in.U32();
        message = ServerMessage::Pong{nonce, in.U32()};
        break;
    }
    default:
        return std::nullopt;
    }
    return message;
}

/// A message behind the number of its kind, which is its place in the variant.
template <class KindWriter, class Message>
void WriteTagged(std::vector<std::uint8_t>& bytes, const Message& message) {
    Writer out(bytes);
    // The index is taken from the variant itself, so the writers need no table of numbers; only
    // the two reading switches spell them out.
    out.U8(static_cast<std::uint8_t>(message.index()));
    std::visit(KindWriter{out}, message);
}

// The scale is about 722.66, so a component travels in steps of roughly 0.0014.
constexpr float RotationScale = 511.0f / 0.70710678f; // the three smallest lie within ±1/√2

} // namespace

// The names stand in the order of the enum's values, so a new reason needs its name at the same
// place. Too few names would still compile and leave the last ones empty. A value outside the
// range gives "Unknown".
std::string_view RoomEndReasonName(RoomEndReason reason) {
    static constexpr std::string_view names[RoomEndReasonCount] = {
        "Normal",        "Cancelled",        "RoomClosed",        "RoomNotFound",     "ServiceBusy",
        "RoomFull",      "ServiceTimeout",   "ConnectionTimeout", "ConnectionFailed", "AuthenticationFailed",
        "WrongPassword", "InvalidArguments", "ProtocolViolation", "Disconnected"};
    const auto index = static_cast<std::size_t>(reason);
    return index < RoomEndReasonCount ? names[index] : "Unknown";
}

// Packs a rotation into 32 bits: two for the index of the largest component, then ten for each of
// the other three in the order x, y, z, w. The largest is left out, since the length of 1 gives it
// back. With w = 1 and the rest 0, the index is 3 and each of the three fields is 511, which makes
// 0xDFF7FDFF.
std::uint32_t PackRotation(const Quat& rotation) {
    // What isn't a turn travels as none rather than as whatever its bits convert to.
    const float norm = glm::dot(rotation, rotation);
    // Finite components can still have an infinite norm, as 1e20 squared overflows a float, and a
    // norm near zero can't be scaled to 1. Both fall back to no turn.
    const Quat q =
        math::IsFinite(rotation) && std::isfinite(norm) && norm > 1e-12f ? glm::normalize(rotation) : math::Identity;
    const float components[4] = {q.x, q.y, q.z, q.w};
    int largest = 0;
    for (int i = 1; i < 4; ++i) {
        if (std::abs(components[i]) > std::abs(components[largest])) {
            largest = i;
        }
    }
    // A quaternion and its negative are the same turn, so the signs are flipped until the missing
    // component is positive, as the reader assumes. (0, 0, -0.6, -0.8) is sent as if it were (0,
    // 0, 0.6, 0.8): z becomes 434 + 511 = 945, and comes back as about 0.6006 with w near 0.7996.
    const float sign = components[largest] < 0.0f ? -1.0f : 1.0f;
    std::uint32_t packed = static_cast<std::uint32_t>(largest) << 30;
    int shift = 20;
    for (int i = 0; i < 4; ++i) {
        if (i != largest) {
            // Rounding can push a component just past 1/√2; without the clamp it could spill out
            // of its ten bits. Adding 511 then moves the range -511 to 511 onto 0 to 1022.
            const float scaled = std::clamp(components[i] * sign * RotationScale, -511.0f, 511.0f);
            packed |= (static_cast<std::uint32_t>(std::lround(scaled) + 511) & 0x3FFu) << shift;
            shift -= 10;
        }
    }
    return packed;
}

// Gives a finite unit rotation for any 32 bits, so the readers need no check of their own on a
// pose's rotation.
Quat UnpackRotation(std::uint32_t packed) {
    const int largest = static_cast<int>(packed >> 30);
    float components[4] = {};
    float sum = 0.0f;
    int shift = 20;
    for (int i = 0; i < 4; ++i) {
        if (i != largest) {
            const auto raw = static_cast<int>((packed >> shift) & 0x3FFu);
            // PackRotation doesn't produce 1023, but a packet may hold it; it is read as 1022, the
            // top of the range.
            components[i] = static_cast<float>(std::min(raw, 1022) - 511) / RotationScale;
            sum += components[i] * components[i];
            shift -= 10;
        }
    }
    // Three fields at their extremes give a sum of 1.5, which no rotation has. The max keeps the
    // root from becoming NaN, and normalizing brings the result back to length 1.
    components[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
    // The constructor takes w first, while the components are kept as x, y, z, w.
    return glm::normalize(Quat(components[3], components[0], components[1], components[2]));
}

namespace RoomWire {

std::vector<std::uint8_t> Encode(const ClientMessageAny& message) {
    std::vector<std::uint8_t> bytes;
    WriteTagged<ClientWriter>(bytes, message);
    return bytes;
}

std::optional<ClientMessageAny> DecodeClient(std::span<const std::uint8_t> packet) {
    // Checked before anything is read, so the cost of decoding a client's packet is bounded by the
    // limit.
    if (packet.size() > RoomLimits::MaxClientPacket) {
        return std::nullopt;
    }
    Reader in(packet);
    return Whole(in, ReadClient(in));
}

// Adds one message to the end of the bundle, behind its length. The length counts the kind byte
// and the fields but not itself, and the messages already in the bundle are left as they are.
void Append(std::vector<std::uint8_t>& bundle, const ServerMessageAny& message) {
    // The body is written in place, behind room for a length of one byte: the states that make up most of the
    // traffic need no more, and a longer message moves its body along to make room for the rest.
    const std::size_t at = bundle.size();
    bundle.push_back(0);
    WriteTagged<ServerWriter>(bundle, message);
    const std::size_t size = bundle.size() - at - 1;
    // The length in groups of seven bits, lowest first.
    std::array<std::uint8_t, 10> length{};
    std::size_t groups = 0;
    // Each byte but the last has its top bit set to say that more follows. A size of 300 is 2 *
    // 128 + 44, so it goes as 0xAC and 0x02; a size up to 127 is one byte. Ten groups are enough
    // for a 64-bit size.
    for (std::size_t rest = size;; rest >>= 7) {
        const auto group = static_cast<std::uint8_t>(rest & 0x7F);
        if (rest < 0x80) {
            length[groups++] = group;
            break;
        }
        length[groups++] = group | 0x80;
    }
    const auto start = bundle.begin() + static_cast<std::ptrdiff_t>(at);
    // Only the missing length bytes are inserted, none for a short message. The insert may move
    // the vector's memory, so the copy below asks for begin() again instead of using `start`.
    bundle.insert(start + 1, groups - 1, 0);
    std::copy_n(length.begin(), groups, bundle.begin() + static_cast<std::ptrdiff_t>(at));
}

namespace {

/// The size of the message that starts at `at`, whose length it reads past; nothing when the bundle breaks there.
std::optional<std::size_t> MessageLength(std::span<const std::uint8_t> bundle, std::size_t& at) {
    std::size_t size = 0;
    for (int shift = 0;; shift += 7) {
        // Four groups at most are read, at shifts 0, 7, 14 and 21, which allows sizes up to
        // 268,435,455. A fifth is a break, as is a bundle that ends within a length.
        if (at == bundle.size() || shift > 21) {
            return std::nullopt;
        }
        const std::uint8_t group = bundle[at++];
        size |= static_cast<std::size_t>(group & 0x7F) << shift;
        if ((group & 0x80) == 0) {
            break;
        }
    }
    if (size > bundle.size() - at) {
        return std::nullopt;
    }
    return size;
}

} // namespace

// Splits a bundle between messages into pieces of at most `limit` bytes, lengths included, and
// returns how many messages were too large to send. With a limit of 1000, messages of 400, 500 and
// 300 bytes make pieces of 900 and 300. The pieces are views into the bundle, so it must stay
// alive and unchanged while they are used.
std::size_t Cut(std::span<const std::uint8_t> bundle, std::size_t limit,
                std::vector<std::span<const std::uint8_t>>& pieces) {
    pieces.clear();
    std::size_t left = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at < bundle.size();) {
        const std::size_t begin = at;
        const std::optional<std::size_t> size = MessageLength(bundle, at);
        if (!size) {
            break; // a bundle is the hall's own; a broken one goes no further than where it breaks
        }
        at += *size;
        // With a limit of 1000 and messages of 200, 1500 and 100 bytes, the 200 go out as a piece,
        // the 1500 are counted as left out, and the next piece starts at the 100.
        if (at - begin > limit) {
            // Too large for any piece: it is left out, and what came before it goes as a piece of its own.
            if (begin > start) {
                pieces.push_back(bundle.subspan(start, begin - start));
            }
            start = at;
            ++left;
        } else if (at - start > limit) {
            // The message that no longer fits opens the next piece. It fits the limit by itself,
            // so the piece closed here holds at least one message.
            pieces.push_back(bundle.subspan(start, begin - start));
            start = begin;
        }
    }
    if (bundle.size() > start) {
        pieces.push_back(bundle.subspan(start));
    }
    return left;
}

// Takes all of a bundle or none of it: one faulty message discards the ones before it as well. An
// empty bundle is valid and gives an empty list, so callers must check before they use the first
// message.
std::optional<std::vector<ServerMessageAny>> DecodeServer(std::span<const std::uint8_t> bundle) {
    std::vector<ServerMessageAny> messages;
    for (std::size_t at = 0; at < bundle.size();) {
        const std::optional<std::size_t> length = MessageLength(bundle, at);
        if (!length) {
            return std::nullopt;
        }
        const std::size_t size = *length;
        // The reader sees only this message's bytes, so a wrong field can't run on into the next
        // message. A length of 0 leaves no byte for the kind and is refused.
        Reader in(bundle.subspan(at, size));
        std::optional<ServerMessageAny> message = Whole(in, ReadServer(in));
        if (!message) {
            return std::nullopt;
        }
        messages.push_back(std::move(*message));
        at += size;
    }
    return messages;
}

// Brings a record up to date with a state, changing only what the state carries. The copy doesn't
// grow the record, so it must already hold at least firstWord + words.size() words.
void ApplyState(ObjectRecord& record, const ObjectState& state) {
    std::ranges::copy(state.words, record.words.begin() + state.firstWord);
    // The byte's difference is taken modulo 256: a record at 510 has the low byte 254, so a state
    // with 1 adds 3 and makes it 513. A full 256 jumps between two states would look like none.
    if (state.pose) {
        record.pose = *state.pose;
        // The record keeps counting on from the byte: it only ever tells whether the holder has jumped since.
        record.teleports += static_cast<std::uint8_t>(state.teleports - static_cast<std::uint8_t>(record.teleports));
    }
    // Taken over without a comparison, even when the state had no pose, so a caller that must not
    // go back in time has to compare the ticks first.
    record.tick = state.tick;
}

} // namespace RoomWire
} // namespace tolvane
