/*
 * Looks up assets by path and type, makes each when it is first fetched, and shares it from then
 * on. Unloading drops only the table's own pointer: other holders keep theirs, and a registered
 * maker can build the asset again.
 */
#include "engine/scene/Resources.h"

#include <map>

namespace tolvane {
namespace {

struct Entry {
    std::function<std::shared_ptr<void>()> make;
    std::shared_ptr<void> loaded;
};

GameStatic<std::map<std::string, std::map<std::type_index, Entry>, std::less<>>> entries;

} // namespace

void Resources::RegisterTemplate(std::string_view path, ObjectTemplate::Builder build) {
    // "Cars/Taxi" gives "Taxi". Without a slash rfind returns npos, and adding 1 wraps to 0, so
    // the whole path is the name.
    const std::string name(path.substr(path.rfind('/') + 1));
    Register<ObjectTemplate>(path, [name, build = std::move(build)] { return ObjectTemplate::Create(name, build); });
}

void Resources::Add(std::string_view path, std::type_index type, std::function<std::shared_ptr<void>()> make) {
    (*entries)[std::string(path)][type] = {std::move(make)};
}

// Leaves any maker in place. An entry without one yields null once it is unloaded.
void Resources::Keep(std::string_view path, std::type_index type, std::shared_ptr<void> asset) {
    (*entries)[std::string(path)][type].loaded = std::move(asset);
}

std::shared_ptr<void> Resources::Fetch(std::string_view path, std::type_index type) {
    const auto types = entries->find(path);
    if (types == entries->end()) {
        return nullptr;
    }
    Entry& entry = types->second[type];
    // A maker that returned null is asked again at the next Fetch.
    if (!entry.loaded && entry.make) {
        entry.loaded = entry.make();
    }
    return entry.loaded;
}

void Resources::Unload(std::string_view path) {
    if (const auto types = entries->find(path); types != entries->end()) {
        for (auto& [type, entry] : types->second) {
            entry.loaded.reset();
        }
    }
}

void Resources::UnloadUnused() {
    // One asset may be all that holds another.
    for (bool freed = true; std::exchange(freed, false);) {
        for (auto& [path, types] : *entries) {
            for (auto& [type, entry] : types) {
                // A count of 1 means that only the table holds the asset. If B alone holds A and A
                // is visited first, pass one frees B, pass two A, and pass three finds nothing and
                // ends the loop.
                if (entry.loaded.use_count() == 1) {
                    entry.loaded.reset();
                    freed = true;
                }
            }
        }
    }
}

} // namespace tolvane
