/*
 * Carries components through a frame: Refresh brings them up to date, Enlist queues them for
 * passes, and RunPass starts newcomers before it calls the pass's hook. Hooks may create, switch
 * or destroy objects meanwhile, so the loops here work on copies, indexes or separate arrival
 * lists. Destroyed objects stay in memory until EndFrame, which first takes the bare pointers to
 * them out of the pass lists.
 */
#include "engine/scene/internal/World.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace tolvane {
namespace {

void SortByExecutionOrder(std::span<Component*> components) {
    if (!std::ranges::is_sorted(components, {}, &Component::ExecutionOrder)) {
        std::ranges::stable_sort(components, {}, &Component::ExecutionOrder);
    }
}

} // namespace

World& World::Get() {
    // Never destructed: a template held by a static may be the last thing in the process to go.
    static World* const world = new World();
    return *world;
}

void World::BuildIn(Home home, const std::function<void()>& build) {
    // Builds can nest: an inner one puts back the outer one's home, on a throw as well, or later
    // roots would land in the wrong list.
    const Home outer = std::exchange(_homeOfNewRoots, home);
    try {
        build();
    } catch (...) {
        _homeOfNewRoots = outer;
        throw;
    }
    _homeOfNewRoots = outer;
}

void World::UnloadScene() {
    // Hooks may make new roots as the old ones go, and those belong to the old scene too.
    constexpr int MaxRounds = 8;
    for (int round = 0; round < MaxRounds; ++round) {
        for (SceneObject* root : std::vector(Roots(Home::Running))) {
            if (!root->_kept && !root->_parent) {
                root->DestroyNow();
            }
        }
    }
}

void World::StartIncomingScene() {
    // Emptied before Refresh runs hooks, and all roots change home first, so a hook finds the
    // whole new scene under Running.
    const std::vector<SceneObject*> roots = std::exchange(Roots(Home::Incoming), {});
    for (SceneObject* root : roots) {
        root->_home = Home::Running;
        Roots(Home::Running).push_back(root);
    }
    Refresh(roots);
}

void World::DestroyRoots(Home home) {
    while (!Roots(home).empty()) {
        Roots(home).back()->DestroyNow();
    }
}

void World::Refresh(std::span<SceneObject* const> objects) {
    const std::size_t first = _refreshing.size();
    for (SceneObject* object : objects) {
        object->UpdateActivity(_refreshing);
    }
    // A hook may call Refresh again, which stacks its entries above `last` and cuts them off
    // before it returns. With 3 entries here and 2 from a nested call, that call runs 3 and 4,
    // shrinks the stack back to 3, and this loop goes on.
    const std::size_t last = _refreshing.size();
    SortByExecutionOrder(std::span(_refreshing).subspan(first));
    for (std::size_t i = first; i < last; ++i) {
        _refreshing[i]->Refresh();
    }
    _refreshing.resize(first);
}

void World::Enlist(Component& component) {
    if (!component._started) {
        _unstarted.emplace_back(component);
    }
    for (std::size_t pass = 0; pass < _passes.size(); ++pass) {
        const auto bit = static_cast<std::uint8_t>(1 << pass);
        // The listed bit keeps a component from being on one pass twice: pass 2 has bit 4, and
        // once that is set, a second Enlist skips the pass.
        if (((component._unusedPasses | component._listedPasses) & bit) == 0) {
            component._listedPasses |= bit;
            _passes[pass].arrivals.push_back(&component);
        }
    }
}

void World::StartArrivals() {
    // By index, as OnStart may enlist more, which then start in this same loop. One that isn't
    // running at its turn leaves the queue unstarted, until Enlist queues it again.
    for (std::size_t i = 0; i < _unstarted.size(); ++i) {
        Component* component = _unstarted[i].Get();
        if (component && component->_running && !std::exchange(component->_started, true)) {
            component->Call(&Component::OnStart);
        }
    }
    _unstarted.clear();
}

void World::RunPass(Component::Pass pass, void (Component::*hook)()) {
    StartArrivals();
    // Hooks that enlist components add to arrivals, not to members, so the loop below stays valid
    // and newcomers wait for the next run of this pass.
    PassList& list = _passes[pass];
    if (!list.arrivals.empty()) {
        list.members.insert(list.members.end(), list.arrivals.begin(), list.arrivals.end());
        list.arrivals.clear();
        SortByExecutionOrder(list.members);
    }
    for (Component* component : list.members) {
        if (component->_running && component->_started) {
            component->Call(hook);
        }
    }
    DropIdle(pass, list.members);
}

void World::DropIdle(Component::Pass pass, std::vector<Component*>& list) {
    const auto bit = static_cast<std::uint8_t>(1 << pass);
    std::erase_if(list, [bit](Component* component) {
        const bool idle = !component->_running || (component->_unusedPasses & bit) != 0;
        if (idle) {
            // With the bit left set, Enlist would take the component for still listed and not add
            // it again.
            component->_listedPasses &= static_cast<std::uint8_t>(~bit);
        }
        return idle;
    });
}

std::vector<Component*> World::CreatedComponents() {
    std::vector<Component*> components;
    for (const SceneObject* root : Roots(Home::Running)) {
        if (root->_active) {
            std::ranges::copy(root->GetComponentsInChildren<Component>(), std::back_inserter(components));
        }
    }
    SortByExecutionOrder(components);
    return components;
}

void World::DestroyLater(Ref<EngineObject> doomed, float delay) {
    // Held as a point in time: a delay of 2.5 asked for at 10.0 is due at 12.5, while no delay is
    // stored as 0 and is due at the next DestroyDue.
    _doomed.push_back({std::move(doomed), delay > 0.0f ? Time::PreciseNow() + delay : 0.0});
}

void World::DestroyDue() {
    for (std::size_t i = 0; i < _doomed.size(); ++i) {
        if (_doomed[i].time > Time::PreciseNow()) {
            continue;
        }
        EngineObject* doomed = _doomed[i].object.Get();
        if (auto* object = dynamic_cast<SceneObject*>(doomed)) {
            object->DestroyNow();
        } else if (auto* transform = dynamic_cast<Transform*>(doomed)) {
            transform->Object().DestroyNow();
        } else if (doomed) {
            static_cast<Component*>(doomed)->DestroyNow();
        }
    }
    std::erase_if(_doomed, [](const Doomed& doomed) { return !doomed.object; });
}

void World::EndFrame() {
    DestroyDue();
    // Freeing a component can drop the last hold on a template, which then has dead of its own.
    while (!_dead.empty()) {
        for (std::uint8_t pass = 0; pass < Component::PassCount; ++pass) {
            DropIdle(Component::Pass{pass}, _passes[pass].members);
            DropIdle(Component::Pass{pass}, _passes[pass].arrivals);
        }
        // Swapped out first, so that what the destructors bury lands in a fresh list for the next
        // round.
        std::exchange(_dead, {});
    }
}

} // namespace tolvane
