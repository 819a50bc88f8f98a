#pragma once

#include <memory>

namespace tolvane {

/// The places in a frame at which systems run, in their order. A star marks those that also run while the game is
/// suspended, so that whatever covers the game can still be clicked and laid out.
enum class Phase {
    Input,       // * devices take in the events of this frame
    Services,    // * sockets and requests are polled
                 //   then for each step that is due: OnPhysicsStep,
    Simulate,    //   the step itself with its triggers and collisions, and the waits for it
    Interpolate, //   bodies move to their poses between two steps
    Pointers,    // * the canvas sends pointer and key events
                 //   OnFrame, finished jobs and waits
    Animate,     //   tweens, skeletons, particles
                 //   OnLateFrame
    Cameras,     //   the rigs place the cameras
    Layout,      // * the canvas lays itself out
                 //   OnFrameEnd, the waits for it, and destruction
    Output,      // * sound, and whatever else shows the finished frame; the host draws after this
};

/// An engine-wide manager, such as the physics world or the tween list. It is made at its first use, takes part in
/// every frame from then on, and is destroyed after all scene objects when the engine stops, the newest first.
class System {
public:
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    template <class T>
    static T& Get() {
        if (!_instance<T>) {
            Add(std::unique_ptr<System>(new T()), _instance<T>);
        }
        return static_cast<T&>(*_instance<T>);
    }

    /// Null when it hasn't been used yet, or is gone: for destructors, and for callers with nothing to add.
    template <class T>
    static T* Find() {
        return static_cast<T*>(_instance<T>);
    }

protected:
    System() = default;

private:
    friend class Engine;

    virtual void Run(Phase phase) = 0;

    static void Add(std::unique_ptr<System> system, System*& instance);
    static void RunAll(Phase phase);
    static void DestroyAll();

    template <class T>
    static inline System* _instance = nullptr;
};

} // namespace tolvane
