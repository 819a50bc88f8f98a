#pragma once

#include "engine/scene/SceneObject.h"

namespace tolvane {

/// A subtree that belongs to no scene and never runs, kept to be copied. It is an asset: share it by std::shared_ptr.
/// References into it die with it; its copies don't.
class ObjectTemplate {
public:
    using Builder = std::function<void(SceneObject& root)>;

    static std::shared_ptr<ObjectTemplate> Create(std::string name, const Builder& build);

    explicit ObjectTemplate(std::string name);
    ~ObjectTemplate();
    ObjectTemplate(const ObjectTemplate&) = delete;
    ObjectTemplate& operator=(const ObjectTemplate&) = delete;

    SceneObject& Root() const { return *_root; }

    /// The root's first T, or null.
    template <class T>
    T* GetComponent() const {
        return Root().GetComponent<T>();
    }

    SceneObject& Instantiate(const SceneObject::Placement& placement = {}) const;

    /// Returns the copy's T. Throws when the root has none.
    template <class T>
    T& Instantiate(const SceneObject::Placement& placement = {}) const {
        return tolvane::Instantiate(*Ref<T>(GetComponent<T>()), placement);
    }

private:
    Ref<SceneObject> _root;
};

} // namespace tolvane
