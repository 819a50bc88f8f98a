#pragma once

#include "engine/core/Json.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tolvane {

/// A small map for authored data, with keys of any type. It keeps the order of insertion, and is stored as two parallel
/// lists, "keyData" and "valueData".
template <class TKey, class TValue>
class SerializedDictionary {
public:
    using Entry = std::pair<TKey, TValue>;

    SerializedDictionary() = default;
    SerializedDictionary(std::initializer_list<Entry> entries) {
        for (const auto& [key, value] : entries) {
            Set(key, value);
        }
    }

    /// Null when the key is missing.
    const TValue* Find(const TKey& key) const {
        const auto found = std::ranges::find(_entries, key, &Entry::first);
        return found != _entries.end() ? &found->second : nullptr;
    }
    TValue* Find(const TKey& key) { return const_cast<TValue*>(std::as_const(*this).Find(key)); }
    bool Contains(const TKey& key) const { return Find(key) != nullptr; }

    /// Adds a default value when the key is missing.
    TValue& operator[](const TKey& key) {
        TValue* const found = Find(key);
        return found ? *found : _entries.emplace_back(key, TValue{}).second;
    }
    void Set(const TKey& key, TValue value) { (*this)[key] = std::move(value); }
    bool Remove(const TKey& key) {
        return std::erase_if(_entries, [&](const Entry& entry) { return entry.first == key; }) > 0;
    }
    void Clear() { _entries.clear(); }

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    /// Of a key that is stored twice, the later value wins. Lists of unequal length throw, and leave the map empty.
    void Describe(Fields& field) {
        Stored stored = field.IsReading() ? Stored{} : OnBeforeSerialize();
        field("keyData", stored.keyData);
        field("valueData", stored.valueData);
        if (field.IsReading()) {
            OnAfterDeserialize(std::move(stored));
        }
    }

private:
    struct Stored {
        std::vector<TKey> keyData;
        std::vector<TValue> valueData;
    };

    Stored OnBeforeSerialize() const {
        Stored stored;
        for (const auto& [key, value] : _entries) {
            stored.keyData.push_back(key);
            stored.valueData.push_back(value);
        }
        return stored;
    }

    void OnAfterDeserialize(Stored stored) {
        Clear();
        if (stored.keyData.size() != stored.valueData.size()) {
            throw JsonError(
                fmt::format("There are {} keys and {} values after deserialization. Make sure that both key "
                            "and value types are serializable.",
                            stored.keyData.size(), stored.valueData.size()));
        }
        for (std::size_t i = 0; i < stored.keyData.size(); ++i) {
            Set(stored.keyData[i], std::move(stored.valueData[i]));
        }
    }

    std::vector<Entry> _entries;
};

} // namespace tolvane
