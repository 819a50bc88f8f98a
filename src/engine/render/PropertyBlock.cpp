/*
 * Turns property names into numbers and looks up a block's values by them. Every name goes through
 * one process-wide table, so equal strings give equal ids in any block. A block is a flat list
 * searched from the front, with at most one entry for an id, and the typed getters all go through
 * Find, which yields null for a missing id as well as for a value of another kind.
 */
#include "engine/render/PropertyBlock.h"

#include "engine/core/GameStatic.h"

namespace tolvane {

namespace {

template <class T>
std::optional<T> Copied(const T* value) {
    return value ? std::optional(*value) : std::nullopt;
}

} // namespace

PropertyId::PropertyId(std::string_view name) {
    // Ids are kept in constants, so the table lasts as long as the process.
    static std::mutex mutex;
    static std::map<std::string, int, std::less<>> numbers;

    const std::scoped_lock lock(mutex);
    auto found = numbers.find(name);
    if (found == numbers.end()) {
        // The size is read before the insertion, so numbers run 0, 1, 2 in order of first use and
        // never meet the -1 of an invalid id.
        found = numbers.emplace(name, static_cast<int>(numbers.size())).first;
    }
    _number = found->second;
}

template <class T>
const T* PropertyBlock::Find(PropertyId id) const {
    const auto found = std::ranges::find(_entries, id, &std::pair<PropertyId, Value>::first);
    return found == _entries.end() ? nullptr : std::get_if<T>(&found->second);
}

void PropertyBlock::Set(PropertyId id, Value value) {
    const auto found = std::ranges::find(_entries, id, &std::pair<PropertyId, Value>::first);
    if (found == _entries.end()) {
        _entries.emplace_back(id, std::move(value));
    } else {
        // The new value may be of another kind: after SetFloat and then SetColor on one id,
        // GetFloat is empty.
        found->second = std::move(value);
    }
}

bool PropertyBlock::Has(PropertyId id) const {
    return std::ranges::any_of(_entries, [id](const auto& entry) { return entry.first == id; });
}

std::optional<float> PropertyBlock::GetFloat(PropertyId id) const {
    return Copied(Find<float>(id));
}

std::optional<Color> PropertyBlock::GetColor(PropertyId id) const {
    return Copied(Find<Color>(id));
}

std::optional<Vec4> PropertyBlock::GetVector(PropertyId id) const {
    return Copied(Find<Vec4>(id));
}

const Texture* PropertyBlock::GetTexture(PropertyId id) const {
    const auto* texture = Find<std::shared_ptr<const Texture>>(id);
    // The pointer is borrowed; the caller gets no share in the texture's ownership.
    return texture ? texture->get() : nullptr;
}

PropertyBlock& PropertyBlock::Globals() {
    static GameStatic<PropertyBlock> globals;
    return *globals;
}

} // namespace tolvane
