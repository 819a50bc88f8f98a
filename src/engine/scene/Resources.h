#pragma once

#include "engine/async/Wait.h"
#include "engine/scene/ObjectTemplate.h"

#include <typeindex>

namespace tolvane {

/// The built-in assets, by path and type. Each is made by its registered factory at the first load, and the same one is
/// handed out until it is unloaded. Unloading only lets go: whoever still holds an asset keeps it. Main thread only.
class Resources {
public:
    /// `make` returns a std::shared_ptr<T>. A later registration of the same path and type replaces the earlier.
    template <class T, class Factory>
    static void Register(std::string_view path, Factory make) {
        Add(path, typeid(T), [make = std::move(make)]() -> std::shared_ptr<void> {
            return std::const_pointer_cast<std::remove_const_t<T>>(std::shared_ptr<T>(make()));
        });
    }
    /// An ObjectTemplate, whose root is named after the last piece of the path.
    static void RegisterTemplate(std::string_view path, ObjectTemplate::Builder build);

    /// Null when nothing of that type is registered there.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(Fetch(path, typeid(T)));
    }

    /// Loads in the next frame, and reports 0 before and 1 after.
    template <class T>
    static Task<std::shared_ptr<T>> LoadAsync(std::string path, std::function<void(float)> progress = {}) {
        if (progress) {
            progress(0.0f);
        }
        co_await NextFrame();
        std::shared_ptr<T> asset = Load<T>(path);
        if (progress) {
            progress(1.0f);
        }
        co_return asset;
    }

    /// The asset that is loaded under that path, or else what `make` returns now: how builders share a mesh or a
    /// material. `make` is not kept, so it may capture by reference.
    template <class T, class Factory>
    static std::shared_ptr<T> Shared(std::string_view path, Factory&& make) {
        std::shared_ptr<T> asset = Load<T>(path);
        if (!asset) {
            asset = make();
            Keep(path, typeid(T), std::const_pointer_cast<std::remove_const_t<T>>(asset));
        }
        return asset;
    }

    static void Unload(std::string_view path);
    /// Lets go of every asset that nobody else holds.
    static void UnloadUnused();

private:
    static void Add(std::string_view path, std::type_index type, std::function<std::shared_ptr<void>()> make);
    static void Keep(std::string_view path, std::type_index type, std::shared_ptr<void> asset);
    static std::shared_ptr<void> Fetch(std::string_view path, std::type_index type);
};

} // namespace tolvane
