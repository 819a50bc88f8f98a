#pragma once

#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <map>
#include <stdexcept>

namespace tolvane {

/// The object model, for documents without a fixed shape. Include <nlohmann/json.hpp> (in a .cpp) to use it.
using Json = nlohmann::ordered_json;

/// Malformed text, or a value of the wrong type. The message gives the position or the member, never the text itself.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Throws JsonError, also for nesting deep enough to endanger the stack.
Json ParseJson(std::string_view text);
/// For text that may be cut short or spoilt part way: the values that were read whole before the text went wrong, with
/// the arrays and objects around them closed where they were cut. A number that the text ends in, or that garbage
/// follows, is left out, since it may have lost digits. Null when the text goes wrong before its first value begins.
/// Never throws.
Json ParseJsonUpToFault(std::string_view text);
/// Never throws: invalid UTF-8 is replaced.
std::string PrintJson(const Json& json, bool pretty = false);

/// Reads or writes a record, from the one list of its fields:
///
///     struct Wheel {
///         float radius = 0.3f;
///         void Describe(Fields& field) { field("radius", radius); }
///     };
///
/// A field is a bool, number, string, enum, vector, rotation, colour, curve or record, or a std::vector, std::array,
/// std::optional or string-keyed std::map of those. Reading ignores unknown members, and leaves a field alone when its
/// member is missing or null. Enums are written as numbers and read as numbers or names. Vectors and colours are
/// written as objects, and also read as arrays and "#RRGGBB".
class Fields {
public:
    static Fields Reading(const Json& json) { return {&json, nullptr, {}}; }
    static Fields Writing(Json& json) { return {nullptr, &json, {}}; }

    bool IsReading() const { return _source != nullptr; }

    template <class T>
    void operator()(std::string_view name, T& value) {
        if (std::optional<Fields> member = Member(name)) {
            member->Value(value);
        }
    }

    // The value at this very place. A Describe that calls one of these makes its record a plain value or a list.

    void Value(bool& value);
    void Value(int& value);
    void Value(std::int64_t& value);
    void Value(float& value);
    void Value(double& value);
    void Value(std::string& value);
    void Value(Vec2& value);
    void Value(Vec3& value);
    void Value(Vec4& value);
    void Value(Quat& value);
    void Value(Color& value);
    void Value(Curve& value);
    void Value(Json& value);

    template <class T>
        requires requires(T record, Fields fields) { record.Describe(fields); }
    void Value(T& record) {
        record.Describe(*this);
    }

    template <class E>
        requires std::is_enum_v<E>
    void Value(E& value) {
        if constexpr (NamedEnum<E>) {
            if (const std::string* name = Text()) {
                const std::optional<E> named = ParseEnum<E>(*name);
                value = named ? *named : Refuse<E>("a known name");
                return;
            }
        }
        int number = static_cast<int>(value);
        Value(number);
        value = static_cast<E>(number);
    }

    template <class T>
    void Value(std::vector<T>& list) {
        if (const std::size_t length = Length(); IsReading()) {
            list = std::vector<T>(length);
        }
        Elements(list, list.size());
    }

    template <class T, std::size_t N>
    void Value(std::array<T, N>& list) {
        const std::size_t length = Length();
        Elements(list, IsReading() && length < N ? length : N);
    }

    template <class T>
    void Value(std::optional<T>& value) {
        if (value || IsReading()) {
            Value(value ? *value : value.emplace());
        }
    }

    template <class T, class Compare>
    void Value(std::map<std::string, T, Compare>& map) {
        for (std::string& key : Keys()) {
            map.try_emplace(std::move(key));
        }
        for (auto& [key, value] : map) {
            (*this)(key, value);
        }
    }

    /// Parses the text, and hands its root to `read`.
    static void Read(std::string_view text, const std::function<void(Fields&)>& read);
    static std::string Write(bool pretty, const std::function<void(Fields&)>& write);

private:
    Fields(const Json* source, Json* target, std::string_view name) : _source(source), _target(target), _name(name) {}

    std::optional<Fields> Member(std::string_view name);
    std::optional<Fields> Element(std::size_t index);
    std::size_t Length();
    std::vector<std::string> Keys();
    const std::string* Text() const;
    void Components(std::string_view names, std::initializer_list<float*> values);
    [[noreturn]] void Fail(std::string_view expected) const;

    template <class T>
    T Refuse(std::string_view expected) const {
        Fail(expected);
    }

    template <class List>
    void Elements(List& list, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (std::optional<Fields> element = Element(i)) {
                element->Value(list[i]);
            }
        }
    }

    const Json* _source;
    Json* _target;
    std::string_view _name;
};

template <class T>
std::string ToJson(const T& record, bool pretty = false) {
    // Writing only reads the record, but shares Describe with reading.
    return Fields::Write(pretty, [&](Fields& root) { root.Value(const_cast<T&>(record)); });
}

/// Overwrites the fields that the text names. Throws JsonError, and may then have overwritten some.
template <class T>
void FromJson(std::string_view text, T& record) {
    Fields::Read(text, [&](Fields& root) { root.Value(record); });
}

template <class T>
T FromJson(std::string_view text) {
    T record{};
    FromJson(text, record);
    return record;
}

} // namespace tolvane
