/*
 * Keeps flag texts as members of one JSON object stored in a single preference string. Reads parse
 * that string, Set rewrites it whole, and Save flushes the store, so several Sets can share one
 * flush.
 */
#include "shell/remoteconfig/VarnexConfigCache.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "shell/save/SaveKeys.h"

#include <nlohmann/json.hpp>

namespace tolvane::VarnexConfigCache {
namespace {

// Returns an object in every case, so callers can search or index it unchecked. A text that isn't
// an object takes the same path as one that doesn't parse, and the next Set replaces it.
Json Load() {
    const std::string text = PreferenceStore::Current().GetString(SaveKeys::VarnexConfig);
    try {
        Json flags = text.empty() ? Json::object() : ParseJson(text);
        if (!flags.is_object()) {
            throw JsonError("The JSON must be an object.");
        }
        return flags;
    } catch (const JsonError& error) {
        Log::Error("[VarnexConfigCache] Failed to parse cached config, discarding: {}", error.what());
        return Json::object();
    }
}

void Store(const Json& flags) {
    PreferenceStore::Current().SetString(SaveKeys::VarnexConfig, PrintJson(flags));
}

} // namespace

bool HasAny() {
    return !Load().empty();
}

bool Has(std::string_view flagKey) {
    return !flagKey.empty() && Load().contains(flagKey);
}

std::optional<std::string> TryGet(std::string_view flagKey) {
    const Json flags = Load();
    const auto flag = flags.find(flagKey);
    if (flagKey.empty() || flag == flags.end() || flag->is_null()) {
        return std::nullopt;
    }
    // Set stores texts as JSON strings, which come back verbatim. A member of another type is
    // printed instead, so a stored number 5 gives the text 5.
    std::string json = flag->is_string() ? flag->get<std::string>() : PrintJson(*flag);
    return json.empty() ? std::nullopt : std::optional(std::move(json));
}

void Set(std::string_view flagKey, std::string_view json) {
    if (flagKey.empty()) {
        Log::Error("[VarnexConfigCache] Set called with empty flag key.");
        return;
    }
    Json flags = Load();
    // Stored as a string without being parsed; a malformed text shows up only when a reader parses
    // it.
    flags[std::string(flagKey)] = json;
    Store(flags);
}

void Save() {
    PreferenceStore::Current().Flush();
}

void Clear() {
    PreferenceStore::Current().DeleteKey(SaveKeys::VarnexConfig);
    Save();
}

} // namespace tolvane::VarnexConfigCache
