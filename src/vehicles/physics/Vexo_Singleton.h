#pragma once

#include "engine/core/GameStatic.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "vehicles/physics/Vexo_Core.h"

namespace tolvane {

/// The base of a package component of which a scene has one. Unlike the game's managers it comes into being when it is
/// asked for, so code that runs while a scene is torn down tests `Exist` first. Main thread only.
template <class T>
class Vexo_Singleton : public Vexo_Core {
public:
    /// The stored one, else the scene's first, else a new one on an object of its own. Null once the game is quitting.
    static T* Instance() {
        if (Engine::Current().IsQuitting()) {
            return nullptr;
        }
        if (!Exist()) {
            T* found = Scene::FindFirst<T>();
            _instance = found ? found : &SceneObject::Create(TypeName<T>()).template AddComponent<T>();
        }
        return _instance->Get();
    }

    /// Whether one is stored. It ceases to be when it is destroyed.
    static bool Exist() { return static_cast<bool>(*_instance); }

protected:
    void BecomeInstance() { _instance = static_cast<T*>(this); }
    bool IsInstance() const { return _instance->Id() == Id(); }

private:
    static inline GameStatic<Ref<T>> _instance;
};

} // namespace tolvane
