#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tolvane {

/// A text is not JSON, or not the record that was expected. The message gives a position or a field's name and never
/// quotes the text, which may hold credentials.
struct RecordError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Parses JSON from outside the program. Throws RecordError, also for nesting so deep that walking it would overflow
/// the stack.
nlohmann::ordered_json ParseRecordJson(std::string_view text);
/// Without white space. Bytes that are not UTF-8 are replaced.
std::string CompactJson(const nlohmann::ordered_json& value);

/// Fills plain records from JSON text. A record lists its fields once:
///
///     struct FreeGoldConfig {
///         float claimPopupSeconds = 5.0f;
///         void Read(const RecordReader& in) { in.Field("ClaimPopupSeconds", claimPopupSeconds); }
///     };
///
/// Names match in any letter case. Missing members keep their defaults and unknown ones are ignored. A field is a
/// number, bool, enum, string, record, or an optional, a vector or a map by string of those. Null empties a string, an
/// optional or a container and is left out of a vector; anywhere else it is an error, like any value of the wrong type.
class RecordReader {
public:
    /// Nothing for the text "null". Throws RecordError.
    template <class T>
    static std::optional<T> Parse(std::string_view text) {
        std::optional<T> record;
        WithDocument(text, [&](const RecordReader& document) { document.Into(record); });
        return record;
    }

    template <class T>
    void Field(std::string_view name, T& field) const {
        if (const nlohmann::ordered_json* member = Member(name)) {
            RecordReader(*member, name).Into(field);
        }
    }

private:
    using Visitor = std::function<void(const std::string& name, const RecordReader& value)>;

    RecordReader(const nlohmann::ordered_json& value, std::string_view name) : _value(value), _name(name) {}

    static void WithDocument(std::string_view text, const std::function<void(const RecordReader&)>& read);
    const nlohmann::ordered_json* Member(std::string_view name) const;
    bool IsNull() const;
    void ForEachElement(const Visitor& visit) const;
    void ForEachMember(const Visitor& visit) const;
    void Require(bool condition, std::string_view expected) const;

    void Into(bool& value) const;
    void Into(int& value) const;
    void Into(std::int64_t& value) const;
    void Into(float& value) const;
    void Into(double& value) const;
    void Into(std::string& value) const;

    template <class T>
    void Into(std::optional<T>& value) const {
        value.reset();
        if (!IsNull()) {
            Into(value.emplace());
        }
    }

    template <class T>
    void Into(std::vector<T>& values) const {
        values.clear();
        ForEachElement([&](const std::string&, const RecordReader& element) { element.Into(values.emplace_back()); });
    }

    template <class T, class Compare>
    void Into(std::map<std::string, T, Compare>& values) const {
        values.clear();
        ForEachMember([&](const std::string& name, const RecordReader& member) { member.Into(values[name]); });
    }

    template <class T>
    void Into(T& value) const {
        if constexpr (std::is_enum_v<T>) {
            int number = 0;
            Into(number);
            value = static_cast<T>(number);
        } else {
            value.Read(*this);
        }
    }

    const nlohmann::ordered_json& _value;
    std::string_view _name; // of the field being read, for messages
};

} // namespace tolvane
