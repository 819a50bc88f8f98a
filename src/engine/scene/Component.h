#pragma once

#include "engine/async/Cancellation.h"
#include "engine/core/Ref.h"

#include <string>

namespace tolvane {

class Collider;
struct Collision;
class SceneObject;
class Transform;

/// One piece of behaviour on a scene object, which owns it. Made by SceneObject::AddComponent.
///
/// Its life: OnCreate when its object is first active; OnEnable and OnDisable as it becomes and ceases to be enabled on
/// an active object; OnStart once, before its first frame or step; OnDestroy, if it was ever created. An exception in a
/// hook is logged and the frame goes on.
///
/// Authored fields are public members. Instantiate copies a component with its copy constructor, so that every field is
/// carried over and every Ref into the copied subtree leads to the copy (but not one that is a map's key). Events start
/// empty in the copy, and so does whatever is wrapped in Transient. Constructors only set fields; the work is
/// OnCreate's.
class Component : public EngineObject {
public:
    /// Both throw once the component is destroyed.
    SceneObject& Object() const {
        if (!_object) {
            detail::ThrowMissing(typeid(*this));
        }
        return *_object;
    }
    Transform& GetTransform() const;
    /// The object's name.
    const std::string& Name() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// True between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return _running; }

    /// Removes this component, not its object, at the end of the frame.
    void Destroy();
    void DestroyNow();
    /// Cancelled when the component is destroyed.
    CancellationToken Lifetime() const { return _lifetime.Token(); }

    /// Among components created together, and within each pass of a frame, lower goes first.
    virtual int ExecutionOrder() const { return 0; }

protected:
    Component() = default;
    Component(const Component& original) : EngineObject(original), _copy(original._copy), _enabled(original._enabled) {}

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // These reach every created component of an active object, enabled or not.

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    /// The object, or one above it, has another parent.
    virtual void OnParentChanged() {}
    /// A direct child came, went, moved among its siblings, or was switched on or off.
    virtual void OnChildrenChanged() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}

private:
    friend class SceneObject;
    friend class World;

    enum Pass : std::uint8_t { StepPass, FramePass, LatePass, EndPass, PassCount };
    enum class Stage : std::uint8_t { Authored, Creating, Created, Ending };

    // Reaching one of these four shows that the class doesn't override it, and takes the component off that pass. They
    // are private so that no override can call them.

    virtual void OnPhysicsStep() { Leave(StepPass); }
    virtual void OnFrame() { Leave(FramePass); }
    virtual void OnLateFrame() { Leave(LatePass); }
    /// After cameras and layout, before drawing.
    virtual void OnFrameEnd() { Leave(EndPass); }

    void Leave(Pass pass) { _unusedPasses |= static_cast<std::uint8_t>(1 << pass); }
    /// Runs the hooks that bring the component in line with its switches.
    void Refresh();
    void End();
    void Detach();
    void LogHookError() const;

    template <class... Parameters, class... Args>
    void Call(void (Component::*hook)(Parameters...), Args&&... args) {
        try {
            (this->*hook)(args...);
        } catch (...) {
            LogHookError();
        }
    }

    SceneObject* _object = nullptr;
    std::shared_ptr<Component> (*_copy)(const Component&) = nullptr;
    CancellationSource _lifetime;
    Stage _stage = Stage::Authored;
    std::uint8_t _unusedPasses = 0;
    std::uint8_t _listedPasses = 0;
    bool _enabled = true;
    bool _running = false;
    bool _started = false;
};

} // namespace tolvane
