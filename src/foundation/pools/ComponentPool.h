#pragma once

#include "engine/scene/ObjectTemplate.h"

#include <algorithm>
#include <vector>

namespace tolvane {

/// A last-in, first-out pool of copies of one component's object, for an owner that spawns many of a kind. It calls no
/// callbacks and destroys nothing: the copies go with their scene.
template <class T>
class ComponentPool {
public:
    /// New and returned copies go under `parent`, which may be empty. The original must outlive the pool.
    ComponentPool(Ref<T> original, Ref<SceneObject> parent) : _template(original), _parent(parent) {}
    /// Copies the T of the template's root, and keeps the template loaded.
    ComponentPool(std::shared_ptr<ObjectTemplate> original, Ref<SceneObject> parent)
        : _asset(std::move(original)), _template(_asset ? _asset->GetComponent<T>() : nullptr), _parent(parent) {}

    /// Handed out and not yet returned.
    int LiveCount() const { return _liveCount; }
    int IdleCount() const { return static_cast<int>(std::ranges::count_if(_idle, &Ref<T>::operator bool)); }

    void Prewarm(int count) {
        for (int i = 0; i < count; ++i) {
            T& copy = CreateInstance();
            copy.Object().SetActive(false);
            _idle.emplace_back(copy);
        }
    }

    /// An active copy at that world pose; it stays under the pool's parent unless another is given.
    T& Pop(const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr) {
        T& copy = TakeIdleOrCreate();
        if (parent) {
            copy.Object().SetParent(parent, SceneObject::Keep::LocalPose);
        }
        copy.GetTransform().SetPose({position, rotation});
        copy.Object().SetActive(true);
        ++_liveCount;
        return copy;
    }

    /// Ignores a copy that is missing, or idle already.
    void Push(Ref<T> instance) {
        if (!instance || std::ranges::count(_idle, instance) > 0) {
            return;
        }
        _idle.push_back(instance);
        _liveCount = std::max(_liveCount - 1, 0);
        instance->Object().SetActive(false);
        if (_parent) {
            instance->Object().SetParent(_parent.Get(), SceneObject::Keep::LocalPose);
        }
    }

private:
    T& CreateInstance() const { return Instantiate(*_template, {.parent = _parent.Get()}); }

    T& TakeIdleOrCreate() {
        while (!_idle.empty()) {
            T* const top = _idle.back().Get();
            _idle.pop_back();
            if (top) {
                return *top;
            }
        }
        return CreateInstance();
    }

    std::shared_ptr<ObjectTemplate> _asset;
    Ref<T> _template;
    Ref<SceneObject> _parent;
    std::vector<Ref<T>> _idle;
    int _liveCount = 0;
};

} // namespace tolvane
