#pragma once

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "foundation/resources/ResourceObjectCleaner.h"

#include <functional>
#include <string>

namespace tolvane {

/// A reference to a built-in resource by its path: loaded when it is asked for, and unloaded at every scene switch.
/// Copies share what is loaded. T must be complete.
///
/// When T is a component, the resource is an object template and the result is a Ref to its root's T, ready for
/// `Instantiate(*result)`. Any other result is a std::shared_ptr<T>. A load that fails logs why and gives none.
template <class T>
class ResourceObject {
public:
    static constexpr bool IsComponentType = std::derived_from<T, Component>;
    using Handle = std::conditional_t<IsComponentType, Ref<T>, std::shared_ptr<T>>;

    ResourceObject() : ResourceObject({}, {}) {}
    ResourceObject(std::string guid, std::string resourcesPath)
        : _guid(std::move(guid)), _cache(std::make_shared<Cache>(std::move(resourcesPath))) {}
    ResourceObject(const ResourceObject&) = default;
    ResourceObject& operator=(const ResourceObject&) = default;

    const std::string& Guid() const { return _guid; }
    const std::string& ResourcesPath() const { return _cache->path; }
    bool IsValid() const { return !ResourcesPath().empty(); }
    bool IsValidForEditor() const { return IsValid(); }
    bool IsLoaded() const { return static_cast<bool>(_cache->asset); }
    /// Never loads.
    Handle Asset() const { return _cache->asset; }

    Handle Load() const {
        if (!IsLoaded() && HasPathFor("Load")) {
            _cache->Finish(Resources::Load<Resource>(ResourcesPath()));
        }
        return Asset();
    }

    /// `progress` hears 0..1. The load goes on when this object dies meanwhile.
    Task<Handle> LoadAsync(std::function<void(float)> progress = {}) const {
        if (!IsLoaded() && HasPathFor("LoadAsync")) {
            return _cache->LoadAsync(std::move(progress));
        }
        return Task<Handle>::FromResult(Asset());
    }

    /// An object template stays in memory until the next sweep of unused assets.
    void Unload() const { _cache->Unload(); }

    /// Runs that sweep too, when there was a template.
    Task<> UnloadAsync() const {
        const bool needsSweep = IsTemplate && _cache->resource;
        Unload();
        if (needsSweep) {
            co_await NextFrame();
            Resources::UnloadUnused();
        }
    }

    std::string Serialize() const { return ResourcesPath(); }
    void Deserialize(std::string resourcesPath) { _cache = std::make_shared<Cache>(std::move(resourcesPath)); }

private:
    using Resource = std::conditional_t<IsComponentType, ObjectTemplate, T>;
    static constexpr bool IsTemplate = std::same_as<Resource, ObjectTemplate>;

    struct Cache final : IResourceObjectCache, std::enable_shared_from_this<Cache> {
        explicit Cache(std::string resourcesPath) : path(std::move(resourcesPath)) {}

        Task<Handle> LoadAsync(std::function<void(float)> progress) {
            Finish(co_await Resources::LoadAsync<Resource>(path, std::move(progress)));
            co_return asset;
        }

        void Finish(std::shared_ptr<Resource> loaded) {
            resource = std::move(loaded);
            if constexpr (IsComponentType) {
                asset = resource ? resource->template GetComponent<T>() : nullptr;
            } else {
                asset = resource;
            }
            if (asset) {
                ResourceObjectCleaner::Register(this->shared_from_this());
            } else {
                Log::Error("[ResourceObject] Failed to load '{}'. Make sure the asset is inside a 'Resources' folder.",
                           path);
            }
        }

        void Unload() override {
            ResourceObjectCleaner::Unregister(*this);
            asset = nullptr;
            if (std::exchange(resource, nullptr) && !IsTemplate) {
                Resources::Unload(path);
            }
        }

        const std::string path;
        std::shared_ptr<Resource> resource;
        Handle asset;
    };

    bool HasPathFor(std::string_view operation) const {
        if (!IsValid()) {
            Log::Error("[ResourceObject] Cannot {}: no resource assigned.", operation);
        }
        return IsValid();
    }

    std::string _guid;
    std::shared_ptr<Cache> _cache;
};

} // namespace tolvane
