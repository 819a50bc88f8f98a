/*
 * Stores values that a plain preference store has no type for, by packing them into its integers
 * and strings. Arrays become a type byte followed by raw elements, written as Base64; single
 * vectors, quaternions and colors are stored as float arrays. Reading tells two cases apart: an
 * absent key gives the caller's default, while an entry that cannot be decoded gives an empty
 * array or a fixed fallback value.
 */
#include "vehicles/physics/Vexo_PreferencesX.h"

#include "engine/core/Strings.h"
#include "engine/storage/PreferenceStore.h"

#include <bit>
#include <cstring>

namespace tolvane::Vexo_PreferencesX {
namespace {

// The position in this list is the type byte of stored entries, so reordering or inserting makes
// entries that are already saved unreadable. New types go at the end.
enum class ArrayType : std::uint8_t { Float, Int32, Bool, String, Vector2, Vector3, Quaternion, Color };

using Bytes = std::vector<std::uint8_t>;

// Elements are stored as they lie in memory.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(Vec2) == 8 && sizeof(Vec3) == 12 && sizeof(Color) == 16 && sizeof(Quat) == 16);
// Quaternions are stored as x, y, z, w; another member order in memory would change the meaning of
// saved data.
static_assert(offsetof(Quat, x) == 0 && offsetof(Quat, w) == 12);

// Each length is stored in a single byte.
constexpr int LongestString = 255;

PreferenceStore& Store() {
    return PreferenceStore::Current();
}

// An `Int32` array holding just 5 becomes the bytes 1, 5, 0, 0, 0 before the Base64 step. An empty
// body still leaves the type byte.
std::string Encode(ArrayType type, Bytes body) {
    body.insert(body.begin(), static_cast<std::uint8_t>(type));
    return strings::ToBase64(body);
}

/// What follows the type byte; nothing when the text is no Base64 or of another type.
Bytes Decode(ArrayType type, std::string_view text) {
    const Bytes block = strings::FromBase64(text).value_or(Bytes());
    const bool matches = !block.empty() && block.front() == static_cast<std::uint8_t>(type);
    return matches ? Bytes(block.begin() + 1, block.end()) : Bytes();
}

template <class T>
void SetArray(Key key, ArrayType type, std::span<const T> values) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(values.data());
    Store().SetString(key, Encode(type, Bytes(first, first + values.size_bytes())));
}

// The default serves only an absent key; a stored empty array, a wrong type or a partial element
// gives an empty result. For `Vec3`, 24 bytes make two elements, and 20 bytes are refused.
template <class T>
std::vector<T> GetArray(Key key, ArrayType type, const T& defaultValue, size_t defaultSize) {
    if (!Store().HasKey(key)) {
        return std::vector<T>(defaultSize, defaultValue);
    }
    const Bytes body = Decode(type, Store().GetString(key));
    if (body.empty() || body.size() % sizeof(T) != 0) {
        return {};
    }
    std::vector<T> values(body.size() / sizeof(T));
    std::memcpy(static_cast<void*>(values.data()), body.data(), body.size());
    return values;
}

template <class T>
void SetAsFloats(Key key, const T& value) {
    SetArray(key, ArrayType::Float, std::span(&value, 1));
}

// `malformed` is returned when the entry exists but holds too few floats, such as two for a
// `Vec3`. Surplus floats are ignored.
template <class T>
T GetFromFloats(Key key, const T& defaultValue, T malformed) {
    if (!Store().HasKey(key)) {
        return defaultValue;
    }
    const std::vector<float> floats = GetFloatArray(key);
    T value = malformed;
    if (floats.size() * sizeof(float) >= sizeof(T)) {
        std::memcpy(static_cast<void*>(&value), floats.data(), sizeof(T));
    }
    return value;
}

} // namespace

void SetBool(Key key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}

bool GetBool(Key key, bool defaultValue) {
    // A stored number other than 1 reads as false.
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SetLong(Key key, std::int64_t value) {
    Store().SetInt(std::string(key) + "_lowBits", static_cast<std::int32_t>(value));
    // The store holds 32-bit integers, so 4294967301 is kept as 5 in the low half and 1 in the
    // high half.
    Store().SetInt(std::string(key) + "_highBits", static_cast<std::int32_t>(value >> 32));
}

std::int64_t GetLong(Key key, std::int64_t defaultValue) {
    const int low = Store().GetInt(std::string(key) + "_lowBits", static_cast<std::int32_t>(defaultValue));
    const int high = Store().GetInt(std::string(key) + "_highBits", static_cast<std::int32_t>(defaultValue >> 32));
    // The low half must be widened without its sign. 4294967295 is stored as low -1 and high 0;
    // extending the sign would set the upper bits too and return -1.
    return std::int64_t{high} << 32 | static_cast<std::uint32_t>(low);
}

void SetVector2(Key key, const Vec2& value) {
    SetAsFloats(key, value);
}

Vec2 GetVector2(Key key, const Vec2& defaultValue) {
    return GetFromFloats(key, defaultValue, Vec2(0.0f));
}

void SetVector3(Key key, const Vec3& value) {
    SetAsFloats(key, value);
}

Vec3 GetVector3(Key key, const Vec3& defaultValue) {
    return GetFromFloats(key, defaultValue, math::Zero);
}

void SetQuaternion(Key key, const Quat& value) {
    SetAsFloats(key, value);
}

Quat GetQuaternion(Key key, const Quat& defaultValue) {
    return GetFromFloats(key, defaultValue, math::Identity);
}

void SetColor(Key key, const Color& value) {
    SetAsFloats(key, value);
}

Color GetColor(Key key, const Color& defaultValue) {
    return GetFromFloats(key, defaultValue, Color::Clear);
}

void SetIntArray(Key key, std::span<const int> values) {
    SetArray(key, ArrayType::Int32, values);
}

std::vector<int> GetIntArray(Key key, int defaultValue, size_t defaultSize) {
    return GetArray(key, ArrayType::Int32, defaultValue, defaultSize);
}

void SetFloatArray(Key key, std::span<const float> values) {
    SetArray(key, ArrayType::Float, values);
}

std::vector<float> GetFloatArray(Key key, float defaultValue, size_t defaultSize) {
    return GetArray(key, ArrayType::Float, defaultValue, defaultSize);
}

void SetVector2Array(Key key, std::span<const Vec2> values) {
    SetArray(key, ArrayType::Vector2, values);
}

std::vector<Vec2> GetVector2Array(Key key, const Vec2& defaultValue, size_t defaultSize) {
    return GetArray(key, ArrayType::Vector2, defaultValue, defaultSize);
}

void SetVector3Array(Key key, std::span<const Vec3> values) {
    SetArray(key, ArrayType::Vector3, values);
}

std::vector<Vec3> GetVector3Array(Key key, const Vec3& defaultValue, size_t defaultSize) {
    return GetArray(key, ArrayType::Vector3, defaultValue, defaultSize);
}

void SetQuaternionArray(Key key, std::span<const Quat> values) {
    SetArray(key, ArrayType::Quaternion, values);
}

std::vector<Quat> GetQuaternionArray(Key key, const Quat& defaultValue, size_t defaultSize) {
    return GetArray(key, ArrayType::Quaternion, defaultValue, defaultSize);
}

void SetColorArray(Key key, std::span<const Color> values) {
    SetArray(key, ArrayType::Color, values);
}

std::vector<Color> GetColorArray(Key key, const Color& defaultValue, size_t defaultSize) {
    return GetArray(key, ArrayType::Color, defaultValue, defaultSize);
}

void SetBoolArray(Key key, const std::vector<bool>& values) {
    const auto count = static_cast<std::uint32_t>(values.size());
    // The count comes first because the packed bits alone fix the length only to a multiple of 8.
    // Ten values take 4 + 2 bytes, and value 9 lies in bit 1 of the second packed byte.
    Bytes body(sizeof count + (values.size() + 7) / 8);
    std::memcpy(body.data(), &count, sizeof count);
    for (size_t i = 0; i < values.size(); ++i) {
        body[sizeof count + i / 8] |= static_cast<std::uint8_t>(values[i] ? 1 << i % 8 : 0);
    }
    Store().SetString(key, Encode(ArrayType::Bool, std::move(body)));
}

std::vector<bool> GetBoolArray(Key key, bool defaultValue, size_t defaultSize) {
    if (!Store().HasKey(key)) {
        return std::vector<bool>(defaultSize, defaultValue);
    }
    const Bytes body = Decode(ArrayType::Bool, Store().GetString(key));
    std::uint32_t count = 0;
    if (body.size() < sizeof count) {
        return {};
    }
    std::memcpy(&count, body.data(), sizeof count);
    // Keeps a damaged count from reading past the body: two packed bytes can hold at most 16
    // values.
    if (count > (body.size() - sizeof count) * 8) {
        return {};
    }
    std::vector<bool> values(count);
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = (body[sizeof count + i / 8] >> i % 8 & 1) != 0;
    }
    return values;
}

bool SetStringArray(Key key, std::span<const std::string> values) {
    Bytes lengths;
    std::string joined;
    for (const std::string& value : values) {
        const int length = strings::Utf16Length(value);
        // Returning here happens before anything is written, so one string that is too long leaves
        // the earlier entry untouched.
        if (length > LongestString) {
            return false;
        }
        lengths.push_back(static_cast<std::uint8_t>(length));
        joined += value;
    }
    // Base64 never contains a bar, so the first one ends the lengths even when the strings hold
    // bars themselves.
    Store().SetString(key, Encode(ArrayType::String, std::move(lengths)) + "|" + joined);
    return true;
}

std::vector<std::string> GetStringArray(Key key, const std::string& defaultValue, size_t defaultSize) {
    if (!Store().HasKey(key)) {
        return std::vector<std::string>(defaultSize, defaultValue);
    }
    const std::string stored = Store().GetString(key);
    const size_t bar = stored.find('|');
    // Even an empty list has its type byte, which takes four characters in padded Base64.
    if (bar == std::string::npos || bar < 4) {
        return {};
    }
    // The lengths count UTF-16 units, so the text has to be cut in that form and not as bytes.
    const std::u16string joined = strings::ToUtf16(stored.substr(bar + 1));
    std::vector<std::string> values;
    size_t start = 0;
    // Lengths 2 and 1 cut "abc" into "ab" and "c". A length that runs past the text discards the
    // whole list, and lengths that cannot be decoded give an empty one.
    for (const size_t length : Decode(ArrayType::String, stored.substr(0, bar))) {
        if (start + length > joined.size()) {
            return {};
        }
        values.push_back(strings::FromUtf16(joined.substr(start, length)));
        start += length;
    }
    return values;
}

} // namespace tolvane::Vexo_PreferencesX
