#pragma once

#include <memory>

namespace tolvane {

class IResourceObjectCache {
public:
    virtual void Unload() = 0;

protected:
    ~IResourceObjectCache() = default;
};

/// Knows every loaded resource object, without keeping it alive, so that a scene switch can unload them all.
namespace ResourceObjectCleaner {

/// For the resource objects themselves.
void Register(const std::shared_ptr<IResourceObjectCache>& cache);
void Unregister(const IResourceObjectCache& cache);

/// In the order of loading.
void UnloadAll();

} // namespace ResourceObjectCleaner
} // namespace tolvane
