/*
 * Builds a scene on the world's incoming list by running the steps of its recipe, and then swaps
 * it in for the running one. Both ways of loading drive the same SceneLoad: the blocking one runs
 * all steps in one go, the other lets a frame pass before each step and once more before the
 * switch. A load that is dropped before the switch destroys the incoming roots and leaves the
 * running scene and its name alone.
 */
#include "engine/scene/Scene.h"

#include "engine/async/Wait.h"
#include "engine/scene/internal/World.h"

#include <fmt/format.h>

#include <map>

namespace tolvane {
namespace {

GameStatic<std::map<std::string, Scene::Recipe>> recipes;
GameStatic<std::string> currentName;

/// One load, from its first step to the switch. Dropped before that, it throws away what was built.
class SceneLoad {
public:
    explicit SceneLoad(std::string name) : _name(std::move(name)) {
        const auto recipe = recipes->find(_name);
        if (recipe == recipes->end()) {
            throw std::runtime_error(fmt::format("There is no scene '{}'.", _name));
        }
        if (_underway) {
            throw std::logic_error(fmt::format("The scene '{}' can't be loaded while another is.", _name));
        }
        Scene::Building(_name);
        _steps = recipe->second();
        // Set last: when the recipe or a listener throws above, the destructor doesn't run, and
        // nothing else would clear the flag.
        _underway = true;
    }
    ~SceneLoad() {
        if (!_switched) {
            World::Get().DestroyRoots(World::Home::Incoming);
            _underway = false;
        }
    }

    // The switch counts as one more step: three steps report 0, 0.25, 0.5 and 0.75, and 1 only
    // follows after the switch. An empty recipe thus divides by 1, not by 0.
    float Progress() const { return static_cast<float>(_next) / static_cast<float>(_steps.size() + 1); }
    bool IsBuilt() const { return _next == _steps.size(); }
    void BuildStep() { World::Get().BuildIn(World::Home::Incoming, _steps[_next++]); }

    void Switch() {
        World::Get().UnloadScene();
        if (const std::string old = std::exchange(*currentName, _name); !old.empty()) {
            Scene::Unloaded(old);
        }
        _switched = true;
        // Cleared before the new scene starts, so that code called from there may begin another
        // load.
        _underway = false;
        World::Get().StartIncomingScene();
        Scene::Loaded(_name);
    }

private:
    static inline bool _underway = false;

    std::string _name;
    std::vector<Scene::Step> _steps;
    std::size_t _next = 0;
    bool _switched = false;
};

} // namespace

void Scene::Register(std::string name, Recipe recipe) {
    (*recipes)[std::move(name)] = std::move(recipe);
}

void Scene::Load(const std::string& name) {
    SceneLoad load(name);
    while (!load.IsBuilt()) {
        load.BuildStep();
    }
    load.Switch();
}

Task<> Scene::LoadAsync(std::string name, std::function<void(float)> progress) {
    const auto report = [&progress](float value) { progress ? progress(value) : void(); };
    SceneLoad load(std::move(name));
    for (;; load.BuildStep()) {
        report(load.Progress());
        co_await NextFrame();
        if (load.IsBuilt()) {
            break;
        }
    }
    load.Switch();
    report(1.0f);
}

const std::string& Scene::CurrentName() {
    return *currentName;
}

std::span<SceneObject* const> Scene::Roots() {
    return World::Get().Roots(World::Home::Running);
}

SceneObject* Scene::FindObject(std::string_view name) {
    SceneObject* found = nullptr;
    for (const SceneObject* root : Roots()) {
        root->Visit(Include::ActiveOnly, [&](SceneObject& object) {
            // Visit calls the root even when it is switched off, and then goes on to its children,
            // so the activity is checked here again. It can't stop early either, hence the test of
            // found.
            if (!found && object.IsActiveInHierarchy() && object.Name() == name) {
                found = &object;
            }
        });
    }
    return found;
}

} // namespace tolvane
