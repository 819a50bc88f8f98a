/*
 * Parses and prints JSON and moves values between it and C++ objects. A Fields stands at one place
 * in a tree and works in one direction: reading takes from _source, writing fills *_target, so a
 * single description of an object serves for both. Larger values are put together from smaller
 * ones through Member, Element and the simpler overloads of Value. ParseJson refuses a faulty text
 * as a whole, while ParseJsonUpToFault returns what stood before the fault.
 */
#include "engine/core/Json.h"

#include "engine/core/Strings.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace tolvane {
namespace {

// Bounds the nesting in both parsers: ParseJson throws beyond it, ParseJsonUpToFault stops there
// and keeps the tree so far.
constexpr int MaxDepth = 64;

// Gives a curve's key its member names in JSON, for the time of one conversion in Value(Curve&).
struct CurveKey : Curve::Key {
    void Describe(Fields& field) {
        field("time", time);
        field("value", value);
        field("inSlope", inSlope);
        field("outSlope", outSlope);
    }
};

/// Builds the tree as the parser goes, so that whatever stood before a fault is still there when it stops.
class UpToFaultReader final : public nlohmann::json_sax<Json> {
public:
    explicit UpToFaultReader(std::string_view text) : _text(text) {}

    Json root;

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Hold(value); }
    bool number_unsigned(number_unsigned_t value) override { return Hold(value); }
    bool number_float(number_float_t value, const string_t&) override { return Hold(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& value) override {
        // The number held back still belongs to the previous key, so it must be attached before
        // _key changes: in {"a":1,"b":2} the 1 is stored when "b" arrives.
        Commit();
        _key = std::move(value);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        // A number lost digits only where the text ends in it, or where garbage begins right after it.
        const bool endsInNumber = std::string_view("0123456789.eE+-").find(_text.back()) != std::string_view::npos;
        // "[1, 23" may have been cut from 234, so the 23 is dropped and [1] remains. "[1, 2 " ends
        // in a blank, so its 2 is complete and is kept.
        if (position >= _text.size() && !endsInNumber) {
            Commit();
        }
        _number.reset();
        return false;
    }

    /// The number read last is whole once something follows it, or the text ended cleanly.
    void Commit() {
        if (std::optional<Json> number = std::exchange(_number, std::nullopt)) {
            Attach(std::move(*number));
        }
    }

private:
    template <class T>
    bool Hold(T value) {
        Commit();
        _number = value;
        return true;
    }

    bool Put(Json value) {
        Commit();
        Attach(std::move(value));
        return true;
    }

    bool Open(Json container) {
        Commit();
        // Returning false stops the parser without a call to parse_error. The number before was
        // committed already, so nothing that was read is lost.
        if (std::ssize(_open) >= MaxDepth) {
            return false;
        }
        _open.push_back(Attach(std::move(container)));
        return true;
    }

    bool Close() {
        Commit();
        _open.pop_back();
        return true;
    }

    // Only the innermost open container grows, so the pointers to those around it stay valid.
    Json* Attach(Json value) {
        if (_open.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // A key that occurs twice keeps its later value.
        return &(parent[_key] = std::move(value));
    }

    std::string_view _text;
    // The path from the root to the innermost open container, which is last. The pointers lead
    // into root, so root must not be moved while parsing goes on.
    std::vector<Json*> _open;
    std::string _key;
    // Read but not yet in the tree, since the text may break off in the middle of its digits.
    std::optional<Json> _number;
};

} // namespace

Json ParseJsonUpToFault(std::string_view text) {
    // On a fault the reader looks at the last character, so it must not be given an empty text.
    if (text.empty()) {
        return {};
    }
    UpToFaultReader reader(text);
    try {
        if (Json::sax_parse(text, &reader)) {
            // A text that is just a number, such as "12", has nothing after it to commit the
            // number; without this the result would be null.
            reader.Commit();
        }
    } catch (const Json::exception&) {
        // What was read before stays.
    }
    // A member of a local variable is not moved on return by itself; without std::move the whole
    // tree would be copied.
    return std::move(reader.root);
}

Json ParseJson(std::string_view text) {
    try {
        return Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
            if (depth > MaxDepth) {
                throw JsonError("The JSON is nested too deeply.");
            }
            return true;
        });
    } catch (const Json::parse_error& error) {
        throw JsonError(fmt::format("Invalid JSON at byte {}.", error.byte));
    } catch (const Json::exception&) {
        throw JsonError("The JSON holds a number that is out of range.");
    }
}

std::string PrintJson(const Json& json, bool pretty) {
    // An indent of -1 puts everything on one line. With the replace handler, invalid UTF-8 in a
    // string becomes a replacement character, where the default would throw.
    return json.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

void Fields::Read(std::string_view text, const std::function<void(Fields&)>& read) {
    const Json json = ParseJson(text);
    Fields root = Reading(json);
    read(root);
}

std::string Fields::Write(bool pretty, const std::function<void(Fields&)>& write) {
    // Starts as an object, so that a callback that writes no fields still gives {} and not null.
    Json json = Json::object();
    Fields root = Writing(json);
    write(root);
    return PrintJson(json, pretty);
}

void Fields::Value(bool& value) {
    if (IsReading()) {
        value = _source->is_boolean() ? _source->get<bool>() : Refuse<bool>("true or false");
    } else {
        *_target = value;
    }
}

void Fields::Value(int& value) {
    // Starting from value makes this work both ways: in writing, wide goes out unchanged and the
    // range check passes.
    std::int64_t wide = value;
    Value(wide);
    value = std::in_range<int>(wide) ? static_cast<int>(wide) : Refuse<int>("a 32-bit integer");
}

void Fields::Value(std::int64_t& value) {
    if (!IsReading()) {
        *_target = value;
        return;
    }
    double number = 0.0;
    // Refuses whatever is not a number, so the test below has three cases: a signed integer fits
    // as it is, an unsigned one must be in range, and a floating one must be whole and below 2^63
    // in size. Thus 3.0 reads as 3, while 3.5 is refused.
    Value(number);
    const bool fits = _source->type() == Json::value_t::number_integer ||
                      (_source->is_number_unsigned() ? std::in_range<std::int64_t>(_source->get<std::uint64_t>())
                                                     : number == std::trunc(number) && std::abs(number) < 0x1p63);
    // Read from the source again, because a double is exact only up to 2^53: 9007199254740993
    // would lose its last unit by way of number.
    value = fits ? _source->get<std::int64_t>() : Refuse<std::int64_t>("an integer");
}

void Fields::Value(float& value) {
    if (!IsReading()) {
        // Through its shortest text, so that 0.1f is written as 0.1 and not as 0.10000000149.
        *_target = std::stod(fmt::to_string(value));
        return;
    }
    double wide = 0.0;
    Value(wide);
    // 1e39 is an ordinary double but too large for a float, so it is refused and does not become
    // infinity.
    value = std::isfinite(static_cast<float>(wide)) ? static_cast<float>(wide) : Refuse<float>("a 32-bit number");
}

void Fields::Value(double& value) {
    if (IsReading()) {
        value = _source->is_number() ? _source->get<double>() : Refuse<double>("a number");
    } else {
        *_target = value;
    }
}

void Fields::Value(std::string& value) {
    if (IsReading()) {
        value = Text() ? *Text() : Refuse<std::string>("a string");
    } else {
        *_target = value;
    }
}

void Fields::Value(Vec2& value) {
    Components("xy", {&value.x, &value.y});
}

void Fields::Value(Vec3& value) {
    Components("xyz", {&value.x, &value.y, &value.z});
}

void Fields::Value(Vec4& value) {
    Components("xyzw", {&value.x, &value.y, &value.z, &value.w});
}

void Fields::Value(Quat& value) {
    Components("xyzw", {&value.x, &value.y, &value.z, &value.w});
}

void Fields::Value(Color& value) {
    // Text is null in writing, so a colour is written by its components; reading takes a string as
    // well.
    if (const std::string* text = Text()) {
        const std::optional<Color> parsed = Color::Parse(*text);
        value = parsed ? *parsed : Refuse<Color>("a colour");
    } else {
        Components("rgba", {&value.r, &value.g, &value.b, &value.a});
    }
}

void Fields::Value(Curve& value) {
    std::vector<CurveKey> keys;
    for (const Curve::Key& key : value.keys) {
        keys.push_back({key});
    }
    Value(keys);
    if (IsReading()) {
        // Resets the whole curve, so that no earlier key mixes with those just read.
        value = {};
        for (const CurveKey& key : keys) {
            value.AddKey(key);
        }
    }
}

void Fields::Value(Json& value) {
    if (IsReading()) {
        value = *_source;
    } else {
        *_target = value;
    }
}

std::optional<Fields> Fields::Member(std::string_view name) {
    if (!IsReading()) {
        // Indexing creates the member, and turns a null target into an object first. In writing
        // there is therefore always a result.
        return Fields(nullptr, &(*_target)[std::string(name)], name);
    }
    if (!_source->is_object()) {
        Fail("an object");
    }
    auto member = _source->find(name);
    // An exact match wins; the search without regard to case starts only when there is none, and
    // ends at its first hit.
    for (auto other = _source->begin(); member == _source->end() && other != _source->end(); ++other) {
        member = strings::EqualsIgnoreCase(other.key(), name) ? other : member;
    }
    // A null counts as absent, so a caller such as Components leaves its variable as it was.
    if (member == _source->end() || member->is_null()) {
        return std::nullopt;
    }
    return Fields(&*member, nullptr, name);
}

std::optional<Fields> Fields::Element(std::size_t index) {
    if (!IsReading()) {
        // An element has no name of its own and takes the array's, so that an error message can
        // still say where it is.
        return Fields(nullptr, &(*_target)[index], _name);
    }
    if (index >= _source->size() || (*_source)[index].is_null()) {
        return std::nullopt;
    }
    return Fields(&(*_source)[index], nullptr, _name);
}

std::size_t Fields::Length() {
    if (!IsReading()) {
        *_target = Json::array();
        return 0;
    }
    return _source->is_array() ? _source->size() : Refuse<std::size_t>("an array");
}

std::vector<std::string> Fields::Keys() {
    std::vector<std::string> keys;
    if (!IsReading()) {
        *_target = Json::object();
    } else if (!_source->is_object()) {
        Fail("an object");
    } else {
        for (const auto& member : _source->items()) {
            keys.push_back(member.key());
        }
    }
    return keys;
}

const std::string* Fields::Text() const {
    // get_ptr gives null when the value is not a string, which lets callers test the type and
    // fetch the text in one step.
    return IsReading() ? _source->get_ptr<const std::string*>() : nullptr;
}

void Fields::Components(std::string_view names, std::initializer_list<float*> values) {
    // Reading accepts [1, 2, 3] as well as {"x": 1, "y": 2, "z": 3}; writing produces the object
    // form. Components that are missing keep their value, and surplus array elements are ignored.
    const bool isArray = IsReading() && _source->is_array();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::optional<Fields> component = isArray ? Element(i) : Member(names.substr(i, 1))) {
            component->Value(*values.begin()[i]);
        }
    }
}

void Fields::Fail(std::string_view expected) const {
    throw JsonError(_name.empty() ? fmt::format("The JSON must be {}.", expected)
                                  : fmt::format("The JSON member '{}' must be {}.", _name, expected));
}

} // namespace tolvane
