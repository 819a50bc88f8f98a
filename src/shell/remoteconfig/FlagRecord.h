#pragma once

#include "engine/core/Json.h"
#include "engine/core/Strings.h"

#include <optional>

namespace tolvane {

/// The record in a flag's text; nothing when the text is "null". Throws JsonError.
template <class T>
std::optional<T> ParseFlagRecord(std::string_view json) {
    return strings::Trim(json) == "null" ? std::nullopt : std::optional(FromJson<T>(json));
}

} // namespace tolvane
