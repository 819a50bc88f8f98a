#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The last known text of each flag, kept across runs as one JSON object in the preferences. Nothing is held in memory:
/// every call parses the object anew, and one that can't be parsed counts as empty.
namespace tolvane::VarnexConfigCache {

bool HasAny();
/// Also true for a flag whose text is empty.
bool Has(std::string_view flagKey);
/// Never an empty text.
std::optional<std::string> TryGet(std::string_view flagKey);
/// Does not flush.
void Set(std::string_view flagKey, std::string_view json);
void Save();
/// Flushes.
void Clear();

} // namespace tolvane::VarnexConfigCache
