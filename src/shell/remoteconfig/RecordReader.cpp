#include "shell/remoteconfig/RecordReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

namespace tolvane {
namespace {

using Json = nlohmann::ordered_json;

constexpr int MaxDepth = 64;
constexpr int MaxMembers = 10'000; // ordered objects are searched linearly, so parsing them is quadratic

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

Json ParseRecordJson(std::string_view text) {
    int members = 0;
    const auto limitSize = [&members](int depth, Json::parse_event_t event, const Json&) {
        members += event == Json::parse_event_t::key ? 1 : 0;
        if (depth > MaxDepth || members > MaxMembers) {
            throw RecordError("the JSON is too large or nested too deeply");
        }
        return true;
    };
    try {
        return Json::parse(text, limitSize);
    } catch (const Json::parse_error& error) {
        throw RecordError(fmt::format("invalid JSON at byte {}", error.byte));
    } catch (const Json::out_of_range&) {
        throw RecordError("a JSON number is out of range");
    }
}

std::string CompactJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void RecordReader::WithDocument(std::string_view text, const std::function<void(const RecordReader&)>& read) {
    const Json document = ParseRecordJson(text);
    read(RecordReader(document, "the document"));
}

const Json* RecordReader::Member(std::string_view name) const {
    Require(_value.is_object(), "an object");
    const Json* found = nullptr;
    for (auto member = _value.begin(); member != _value.end(); ++member) {
        if (EqualIgnoringCase(member.key(), name)) {
            found = &member.value();
        }
    }
    return found;
}

bool RecordReader::IsNull() const {
    return _value.is_null();
}

void RecordReader::ForEachElement(const Visitor& visit) const {
    Require(_value.is_array() || IsNull(), "an array");
    for (const Json& element : _value) {
        if (!element.is_null()) {
            visit({}, RecordReader(element, _name));
        }
    }
}

void RecordReader::ForEachMember(const Visitor& visit) const {
    Require(_value.is_object() || IsNull(), "an object");
    for (auto member = _value.begin(); member != _value.end(); ++member) {
        visit(member.key(), RecordReader(member.value(), _name));
    }
}

void RecordReader::Require(bool condition, std::string_view expected) const {
    if (!condition) {
        throw RecordError(fmt::format("expected {} in {}, found {}", expected, _name, _value.type_name()));
    }
}

void RecordReader::Into(bool& value) const {
    Require(_value.is_boolean(), "true or false");
    value = _value.get<bool>();
}

void RecordReader::Into(int& value) const {
    std::int64_t wide = 0;
    Into(wide);
    Require(std::in_range<int>(wide), "a 32-bit integer");
    value = static_cast<int>(wide);
}

void RecordReader::Into(std::int64_t& value) const {
    double number = 0.0;
    Into(number);
    Require(number == std::trunc(number) && std::abs(number) < 0x1p63, "an integer");
    value = _value.get<std::int64_t>();
}

void RecordReader::Into(float& value) const {
    double wide = 0.0;
    Into(wide);
    Require(std::abs(wide) <= std::numeric_limits<float>::max(), "a single-precision number");
    value = static_cast<float>(wide);
}

void RecordReader::Into(double& value) const {
    Require(_value.is_number(), "a number");
    value = _value.get<double>();
}

void RecordReader::Into(std::string& value) const {
    Require(_value.is_string() || IsNull(), "a string");
    value = IsNull() ? std::string() : _value.get<std::string>();
}

} // namespace tolvane
