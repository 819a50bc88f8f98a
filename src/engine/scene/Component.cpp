/*
 * Takes a component through its life, from creation through switching on and off to its end.
 * Refresh compares whether the component should run with whether it does, and calls the hook for
 * the difference. End runs the last hooks, and Detach then cuts the tie to the object.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/internal/World.h"

namespace tolvane {

Transform& Component::GetTransform() const {
    return Object().GetTransform();
}

const std::string& Component::Name() const {
    return Object().Name();
}

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    // During OnCreate only the flag changes. The Refresh around it reads the flag afterwards, so
    // switching off there means that OnEnable isn't called.
    if (_stage == Stage::Created) {
        Refresh();
    }
}

void Component::Destroy() {
    World::Get().DestroyLater(this);
}

void Component::DestroyNow() {
    if (_stage == Stage::Ending) {
        return;
    }
    if (this == &GetTransform()) {
        throw std::logic_error("A transform is destroyed only with its object.");
    }
    // Keeps the component alive when its object's list lets go of it.
    const std::shared_ptr<EngineObject> self = shared_from_this();
    End();
    if (_object) {
        std::erase(_object->_components, self);
        Detach();
    }
}

void Component::Refresh() {
    if (_stage == Stage::Authored && _object->IsActiveInHierarchy()) {
        _stage = Stage::Creating;
        Call(&Component::OnCreate);
        // OnCreate may have destroyed the component. Ending must then stand, and the stage test
        // below keeps a null _object from being read.
        _stage = _stage == Stage::Creating ? Stage::Created : _stage;
    }
    const bool shouldRun = _stage == Stage::Created && _enabled && _object->IsActiveInHierarchy();
    if (shouldRun == _running) {
        return;
    }
    // Set before the hook, so that a Refresh from inside it sees the new state.
    _running = shouldRun;
    if (shouldRun) {
        World::Get().Enlist(*this);
    }
    Call(shouldRun ? &Component::OnEnable : &Component::OnDisable);
}

void Component::End() {
    const Stage last = std::exchange(_stage, Stage::Ending);
    if (last == Stage::Ending) {
        return;
    }
    // At stage Ending this can only switch off, so OnDisable comes before OnDestroy.
    Refresh();
    _lifetime.Cancel();
    if (last != Stage::Authored) {
        Call(&Component::OnDestroy);
    }
}

void Component::Detach() {
    _object = nullptr;
    MarkDestroyed();
    World::Get().Bury(shared_from_this());
}

void Component::LogHookError() const {
    // Throws the exception in hand again to learn its type, so this may be called only from a
    // catch block.
    try {
        throw;
    } catch (const OperationCancelled&) {
        return;
    } catch (...) {
        Log::Exception(TypeName(typeid(*this)));
    }
}

} // namespace tolvane
