#pragma once

#include "engine/async/Task.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

/// The one running scene, and the recipes of all scenes by name. Loading a scene replaces the running one, but for the
/// objects that are kept across scenes.
class Scene {
public:
    /// A scene is built by steps that make objects with SceneObject::Create. Nothing they make runs until the last step
    /// is through; then all is created at once, in execution order and otherwise in the order of the hierarchy.
    using Step = std::function<void()>;
    /// Called once a load, so that its steps can share what they make.
    using Recipe = std::function<std::vector<Step>()>;

    static void Register(std::string name, Recipe recipe);

    /// Both throw for an unknown name, while another load runs, or when a step throws; the old scene then stays.
    static void Load(const std::string& name);
    /// One step a frame, while the old scene runs on. Reports 0..1.
    static Task<> LoadAsync(std::string name, std::function<void(float)> progress = {});

    /// Empty before the first load.
    static const std::string& CurrentName();
    /// Those that are kept across scenes included.
    static std::span<SceneObject* const> Roots();

    /// With the scene's name: before its first step is built, after its objects' OnEnable, and after its objects'
    /// OnDestroy.
    static inline StaticEvent<const std::string&> Building;
    static inline StaticEvent<const std::string&> Loaded;
    static inline StaticEvent<const std::string&> Unloaded;

    // These walk the whole scene: for set-up, not for every frame.

    /// The first active object of that name, or null.
    static SceneObject* FindObject(std::string_view name);

    template <class T>
    static std::vector<T*> FindAll(Include include = Include::ActiveOnly) {
        std::vector<T*> found;
        for (const SceneObject* root : Roots()) {
            if (root->IsActive() || include == Include::Inactive) {
                const std::vector<T*> below = root->GetComponentsInChildren<T>(include);
                found.insert(found.end(), below.begin(), below.end());
            }
        }
        return found;
    }

    template <class T>
    static T* FindFirst(Include include = Include::ActiveOnly) {
        const std::vector<T*> found = FindAll<T>(include);
        return found.empty() ? nullptr : found.front();
    }
};

} // namespace tolvane
