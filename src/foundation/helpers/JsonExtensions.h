#pragma once

#include "engine/core/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace tolvane {

/// {"array": [...]}
template <class T>
struct JsonArrayWrapper {
    std::vector<T> array;
    void Describe(Fields& field) { field("array", array); }
};

/// {"list": [...]}
template <class T>
struct JsonListWrapper {
    std::vector<T> list;
    void Describe(Fields& field) { field("list", list); }
};

/// JSON for whatever Fields can describe. A list is a bare JSON array, also at the top level, so both families of
/// names lead to the same serializer. Reading throws JsonError.
namespace JsonExtensions {

template <class T>
std::string SerializeObject(const T& obj, bool indentedFormatting = false) {
    return ToJson(obj, indentedFormatting);
}

template <class T>
std::string SerializeObjectWithEngineJson(const T& obj) {
    return ToJson(obj);
}

template <class T>
T DeserializeWithEngineJson(std::string_view json) {
    return FromJson<T>(json);
}

/// Only what the record describes is carried over.
template <class T>
T DeepCopyObjectWithJson(const T& obj) {
    return FromJson<T>(ToJson(obj));
}

template <class T>
T DeepCopyObjectWithEngineJson(const T& obj) {
    return DeepCopyObjectWithJson(obj);
}

} // namespace JsonExtensions

/// None of these throws.
namespace TolvaneHelpers::Json {

/// An object or an array. Without `forceTryParse`, only the outermost brackets are looked at.
bool IsValidJson(std::string_view strInput, bool forceTryParse = true);

/// The text reads as a T. An empty text is valid, and gives no value.
template <class T>
bool IsValidEngineJson(std::string_view strInput, std::optional<T>& result) {
    result.reset();
    try {
        if (!strInput.empty()) {
            result = FromJson<T>(strInput);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// An object or an array that reads as a T. Otherwise `result` takes its default.
template <class T>
bool IsValidJson(std::string_view strInput, T& result) {
    std::optional<T> read;
    const bool valid = IsValidJson(strInput) && IsValidEngineJson(strInput, read);
    result = std::move(read).value_or(T{});
    return valid;
}

template <class T>
bool IsValidJson(std::string_view strInput) {
    T ignored{};
    return IsValidJson<T>(strInput, ignored);
}

} // namespace TolvaneHelpers::Json
} // namespace tolvane
