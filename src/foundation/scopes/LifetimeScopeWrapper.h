#pragma once

#include "engine/core/GameStatic.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "foundation/scopes/ServiceScope.h"

namespace tolvane {

/// Base of a scope of class T, which registers its services in `Configure`. ServiceLocator finds them from the scope's
/// creation to its destruction. An override of a hook calls the base first.
template <class T>
class LifetimeScopeWrapper : public ServiceScope {
public:
    /// Empty until the scope has named itself with `ForceSetInstance`, or was made by `CreateInstance`.
    static Ref<T> Instance() { return _statics->instance; }
    static bool ApplicationQuiting() { return _statics->applicationQuiting; }

    /// Makes the scope on an object of its own: under its parent scope's, or else one that survives scene loads.
    static Ref<T> CreateInstance(Ref<ServiceScope> parentScope) {
        _statics->parentWillSet = parentScope;
        const Ref<SceneObject> object = SceneObject::Create("_" + TypeName(typeid(T)));
        _statics->instance = object->template AddComponent<T>();
        if (parentScope) {
            object->SetParent(&parentScope->Object());
        } else {
            object->KeepAcrossScenes();
        }
        _statics->parentWillSet = {};
        return Instance();
    }

protected:
    LifetimeScopeWrapper() : ServiceScope(typeid(T)) {}

    static void ForceSetInstance(Ref<T> instance) { _statics->instance = instance; }

    Ref<ServiceScope> FindParent() const override { return _statics->parentWillSet; }
    void OnQuit() override { _statics->applicationQuiting = true; }

    void OnDestroy() override {
        ServiceScope::OnDestroy();
        if (_statics->instance == Ref<T>(static_cast<T*>(this))) {
            _statics->instance = {};
        }
    }

private:
    struct Statics {
        Ref<T> instance;
        Ref<ServiceScope> parentWillSet;
        bool applicationQuiting = false;
    };

    static inline GameStatic<Statics> _statics;
};

} // namespace tolvane
