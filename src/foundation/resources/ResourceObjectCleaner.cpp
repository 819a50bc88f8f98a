/*
 * Tracks loaded resource caches through weak references, so being listed keeps none of them in
 * memory, and drops entries of dead caches at each registration or removal.
 */
#include "foundation/resources/ResourceObjectCleaner.h"

#include "engine/core/GameStatic.h"

#include <algorithm>
#include <vector>

namespace tolvane::ResourceObjectCleaner {
namespace {

using Entry = std::weak_ptr<IResourceObjectCache>;

GameStatic<std::vector<Entry>> loadedObjects;

} // namespace

void Register(const std::shared_ptr<IResourceObjectCache>& cache) {
    std::erase_if(*loadedObjects, std::mem_fn(&Entry::expired));
    if (std::ranges::count(*loadedObjects, cache, &Entry::lock) == 0) {
        loadedObjects->push_back(cache);
    }
}

void Unregister(const IResourceObjectCache& cache) {
    std::erase_if(*loadedObjects, [&](const Entry& entry) { return entry.expired() || entry.lock().get() == &cache; });
}

void UnloadAll() {
    // The list is emptied first, because a ResourceObject cache calls Unregister from its Unload,
    // and erasing from the vector being walked would invalidate the loop.
    for (const Entry& entry : std::exchange(*loadedObjects, {})) {
        if (const auto cache = entry.lock()) {
            cache->Unload();
        }
    }
}

} // namespace tolvane::ResourceObjectCleaner
