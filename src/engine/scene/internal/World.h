#pragma once

#include "engine/scene/SceneObject.h"

#include <array>

namespace tolvane {

/// The books behind the scene classes: the roots, who is on which pass of the frame, and who is about to die.
class World {
public:
    using Home = SceneObject::Home;

    static World& Get();

    std::vector<SceneObject*>& Roots(Home home) { return _roots[static_cast<std::size_t>(home)]; }
    Home HomeOfNewRoots() const { return _homeOfNewRoots; }
    /// Runs `build`, and sends the roots that it makes to that home.
    void BuildIn(Home home, const std::function<void()>& build);
    /// Destroys the running scene, but for what is kept.
    void UnloadScene();
    void StartIncomingScene();
    void DestroyRoots(Home home);

    /// Works out who is active below these objects, then runs the hooks that are due in execution order.
    void Refresh(std::span<SceneObject* const> objects);
    void Enlist(Component& component);
    void DestroyLater(Ref<EngineObject> doomed, float delay = 0.0f);
    /// Keeps the memory until the frame ends.
    void Bury(std::shared_ptr<EngineObject> dead) { _dead.push_back(std::move(dead)); }

    void RunPhysicsStep() { RunPass(Component::StepPass, &Component::OnPhysicsStep); }
    void RunFrame() { RunPass(Component::FramePass, &Component::OnFrame); }
    void RunLateFrame() { RunPass(Component::LatePass, &Component::OnLateFrame); }
    void RunFrameEnd() { RunPass(Component::EndPass, &Component::OnFrameEnd); }
    void SendPause(bool paused) { Broadcast(&Component::OnPause, paused); }
    void SendFocus(bool focused) { Broadcast(&Component::OnFocus, focused); }
    void SendQuit() { Broadcast(&Component::OnQuit); }

    /// Destroys what is due, and frees the dead.
    void EndFrame();

private:
    struct PassList {
        std::vector<Component*> members; // in execution order
        std::vector<Component*> arrivals;
    };

    struct Doomed {
        Ref<EngineObject> object;
        double time = 0.0;
    };

    void StartArrivals();
    void RunPass(Component::Pass pass, void (Component::*hook)());
    void DropIdle(Component::Pass pass, std::vector<Component*>& list);
    void DestroyDue();
    std::vector<Component*> CreatedComponents();

    template <class... Args>
    void Broadcast(void (Component::*hook)(Args...), Args... args) {
        for (Component* component : CreatedComponents()) {
            if (component->_stage == Component::Stage::Created) {
                component->Call(hook, args...);
            }
        }
    }

    std::array<std::vector<SceneObject*>, static_cast<std::size_t>(Home::Count)> _roots;
    Home _homeOfNewRoots = Home::Running;
    std::array<PassList, Component::PassCount> _passes;
    std::vector<Ref<Component>> _unstarted;
    std::vector<Component*> _refreshing; // a stack: hooks switch further objects
    std::vector<Doomed> _doomed;
    std::vector<std::shared_ptr<EngineObject>> _dead;
};

} // namespace tolvane
