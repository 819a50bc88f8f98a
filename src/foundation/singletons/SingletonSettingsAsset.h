#pragma once

#include "engine/core/GameStatic.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Resources.h"

namespace tolvane {

class SingletonSettingsAssetBase {
public:
    /// Unloads the asset of every settings class.
    static Task<> UnloadAllWithReflection();

protected:
    /// Notes a class whose asset has been loaded.
    static void Remember(void (*unload)());
    /// Logs what the release throws.
    static void Release(std::string_view path);
};

/// Base of a settings asset of class T: the built-in resource that is named after the class, loaded at its first use.
template <class T>
class SingletonSettingsAsset : public SingletonSettingsAssetBase {
public:
    /// Null, silently, while there is no such resource; every call then tries again.
    static std::shared_ptr<T> Instance() {
        if (!Exists()) {
            _instance = Resources::Load<T>(TypeName<T>());
            Remember(&Unload);
        }
        return *_instance;
    }

    /// Never loads.
    static bool Exists() { return *_instance != nullptr; }

    /// Forgets the asset even when releasing it fails.
    static void Unload() {
        if (Exists()) {
            _instance->reset();
            Release(TypeName<T>());
        }
    }

    /// How the content supplies the asset. `make` returns a std::shared_ptr<T>.
    template <class Factory>
    static void Register(Factory make) {
        Unload();
        Resources::Register<T>(TypeName<T>(), std::move(make));
    }

private:
    static inline GameStatic<std::shared_ptr<T>> _instance;
};

} // namespace tolvane
