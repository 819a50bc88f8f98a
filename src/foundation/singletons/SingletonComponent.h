#pragma once

#include "engine/core/GameStatic.h"
#include "engine/scene/SceneObject.h"

#include <concepts>
#include <typeinfo>

namespace tolvane {

template <class T>
class SingletonResourcesTemplateComponent;

namespace detail {
void RefuseDuplicateSingleton(const std::type_info& type, SceneObject& object, bool destroy);
/// Null when there is no such template, and on any thread but the main one.
SceneObject* InstantiateSingletonTemplate(const std::type_info& type);
} // namespace detail

/// Base of a scene's one manager of class T, which registers itself when it is created. Nothing searches for it or
/// makes it on demand. A later T is refused with an error, and does not take over when the first one goes.
///
/// An override of a hook calls the base. One that must set itself up only once reads `Exists()` before it does.
template <class T>
class SingletonComponent : public Component {
public:
    /// The registered object survives scene loads, and a duplicate destroys its own object.
    bool isDontDestroyOnLoad = false;

    /// Empty while no T lives.
    static Ref<T> Instance() {
        if constexpr (std::derived_from<T, SingletonResourcesTemplateComponent<T>>) {
            if (SceneObject* const copy = Exists() ? nullptr : detail::InstantiateSingletonTemplate(typeid(T))) {
                if (T* const made = copy->GetComponent<T>()) {
                    made->SetInstance();
                }
            }
        }
        return *_instance;
    }

    static bool Exists() { return static_cast<bool>(*_instance); }

    /// Overwrites the registration without any check.
    static void SetInstance(Ref<T> instance) { _instance = instance; }

    /// Registers this object, or refuses it as a duplicate.
    bool SetInstance() {
        T* const own = Object().template GetComponent<T>();
        if (Exists() && _instance->Get() != own) {
            detail::RefuseDuplicateSingleton(typeid(T), Object(), isDontDestroyOnLoad);
            return false;
        }
        _instance = Ref<T>(own);
        if (isDontDestroyOnLoad) {
            Object().KeepAcrossScenes();
        }
        return true;
    }

protected:
    void OnCreate() override { SetInstance(); }

    void OnDestroy() override {
        if (_instance->Id() == Id()) {
            _instance = Ref<T>();
        }
    }

private:
    static inline GameStatic<Ref<T>> _instance;
};

/// A singleton that `Instance` makes, when none lives, from the object template named after its class.
template <class T>
class SingletonResourcesTemplateComponent : public SingletonComponent<T> {};

} // namespace tolvane
