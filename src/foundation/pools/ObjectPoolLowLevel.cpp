/*
 * Moves copies between a queue of idle ones and their users, and keeps a dictionary of the copies
 * it owns, idle or not, with the callbacks of each. Take serves every Get: it draws from the front
 * of the queue, makes more when that is empty, places the copy, notifies it and activates it.
 * Return goes the other way and appends at the back. Both end by raising OnPoolUpdated, which runs
 * LimitMaxSize while the pool is enabled. Initialize must come first, as it supplies the template
 * and sizes.
 */
#include "foundation/pools/ObjectPoolLowLevel.h"

#include "engine/core/Log.h"
#include "foundation/pools/IndependentPoolManager.h"

#include <algorithm>

namespace tolvane {

ObjectPoolLowLevel& ObjectPoolLowLevel::Initialize(int initialSize, int poolIncreaseSize, int maxPoolSize,
                                                   PoolOptions poolOptions, std::shared_ptr<ObjectTemplate> poolObject,
                                                   int poolId) {
    if (!poolObject) {
        throw MissingReferenceError(typeid(ObjectTemplate));
    }
    // Has to be set before InstantiatePoolItem, which otherwise logs an error and makes nothing.
    _isInitialized = true;
    _properties = {initialSize, poolIncreaseSize, maxPoolSize, poolOptions};
    _mainPoolObject = std::move(poolObject);
    _poolId = poolId;
    InstantiatePoolItem(initialSize);
    return *this;
}

int ObjectPoolLowLevel::Size() const {
    // Destroyed copies may still sit in the queue as null Refs, so they are not counted.
    return static_cast<int>(std::ranges::count_if(_poolQueue, &Ref<SceneObject>::operator bool));
}

SceneObject& ObjectPoolLowLevel::Get() {
    return GetInPlace(nullptr);
}

SceneObject& ObjectPoolLowLevel::Get(SceneObject* parent) {
    SceneObject& copy = GetInPlace(parent);
    copy.GetTransform().SetLocalPosition(math::Zero);
    return copy;
}

SceneObject& ObjectPoolLowLevel::Get(const Vec3& position, const Quat& rotation, SceneObject* parent) {
    return Take(parent, Pose{position, rotation});
}

SceneObject& ObjectPoolLowLevel::GetInPlace(SceneObject* parent) {
    return Take(parent, std::nullopt);
}

void ObjectPoolLowLevel::Return(SceneObject& poolItem) {
    if (std::ranges::count(_poolQueue, Ref<SceneObject>(poolItem)) > 0) {
        Log::Error("{} is already in the pool", poolItem.Name());
        return;
    }
    _poolQueue.emplace_back(poolItem);
    TriggerResetCallbacks(poolItem);
    poolItem.SetActive(false);
    poolItem.SetParent(&Object());
    OnPoolUpdated();
}

void ObjectPoolLowLevel::Clear() {
    // An object can be idle without an entry, if Return took it in and CachePoolObject never saw
    // it. Joining both sets destroys each copy once, whether idle or handed out.
    for (const Ref<SceneObject>& idle : std::exchange(_poolQueue, {})) {
        _activeObjectDictionary.try_emplace(idle);
    }
    for (const auto& [copy, listeners] : std::exchange(_activeObjectDictionary, {})) {
        if (copy) {
            copy->Destroy();
        }
    }
    OnPoolUpdated();
}

void ObjectPoolLowLevel::InstantiatePoolItem(int count) {
    if (!_isInitialized) {
        Log::Error("Pool is not initialized yet");
        return;
    }
    std::erase_if(_activeObjectDictionary, [](const auto& entry) { return !entry.first; });
    // A count of 0 still makes one copy, so Take can rely on growth.
    for (int i = 0; i < std::max(count, 1); ++i) {
        SceneObject& copy = _mainPoolObject->Instantiate({.parent = &Object()});
        _poolQueue.emplace_back(copy);
        CachePoolObject(copy);
        copy.SetActive(false);
    }
    OnPoolUpdated();
}

void ObjectPoolLowLevel::CachePoolObject(SceneObject& poolObject) {
    std::vector<Listener> listeners;
    if (_properties.poolOptions == PoolOptions::TriggerPoolCallbacks) {
        for (const std::shared_ptr<Component>& component : poolObject.Components()) {
            if (auto* const callbacks = dynamic_cast<IPoolCallbacks*>(component.get())) {
                listeners.push_back({component.get(), callbacks});
            }
        }
    }
    _activeObjectDictionary.try_emplace(poolObject, std::move(listeners));
}

void ObjectPoolLowLevel::TriggerResetCallbacks(SceneObject& poolItem) {
    Notify(poolItem, &IPoolCallbacks::OnReturnToPool);
}

void ObjectPoolLowLevel::TriggerInitializeCallbacks(SceneObject& poolItem) {
    Notify(poolItem, &IPoolCallbacks::OnGetFromPool);
}

void ObjectPoolLowLevel::LimitMaxSize() {
    DropDestroyedCopies();
    // With a maximum of 2 and five idle copies, the three at the front go. A positive maximum
    // leaves at least one, so Take still finds a copy after growth has been trimmed.
    while (_properties.maxPoolSize > 0 && std::ssize(_poolQueue) > _properties.maxPoolSize) {
        SceneObject& oldest = *_poolQueue.front();
        _poolQueue.pop_front();
        if (_activeObjectDictionary.erase(oldest) == 0) {
            Log::Error("{} in queue is not referenced in active objects", oldest.Name());
        }
        Log::Error("Max size reached. Destroying {}", oldest.Name());
        oldest.Destroy();
    }
}

void ObjectPoolLowLevel::OnEnable() {
    OnPoolUpdated.Add(this, &ObjectPoolLowLevel::LimitMaxSize);
}

void ObjectPoolLowLevel::OnDisable() {
    OnPoolUpdated.Remove(this, &ObjectPoolLowLevel::LimitMaxSize);
}

void ObjectPoolLowLevel::OnDestroy() {
    // Other pools may carry the same id, so the test is for this very pool. DeregisterObjectPool
    // removes the entry before it destroys a pool, so nothing is found here on that path.
    if (IndependentPoolManager::FindPool(_poolId) == this) {
        IndependentPoolManager::DeregisterObjectPool(_poolId);
    }
}

SceneObject& ObjectPoolLowLevel::Take(SceneObject* parent, const std::optional<Pose>& pose) {
    DropDestroyedCopies();
    if (_poolQueue.empty()) {
        InstantiatePoolItem(_properties.poolIncreaseSize);
    }
    if (_poolQueue.empty()) {
        throw std::logic_error("The pool has no copy to hand out");
    }
    SceneObject& copy = *_poolQueue.front();
    _poolQueue.pop_front();
    copy.SetParent(parent);
    if (pose) {
        copy.GetTransform().SetPose(*pose);
    }
    // Comes after SetParent and before SetActive, the order that IPoolCallbacks promises its
    // listeners.
    TriggerInitializeCallbacks(copy);
    copy.SetActive(true);
    OnPoolUpdated();
    return copy;
}

void ObjectPoolLowLevel::DropDestroyedCopies() {
    std::erase(_poolQueue, nullptr);
}

void ObjectPoolLowLevel::Notify(SceneObject& poolItem, void (IPoolCallbacks::*callback)()) {
    // Looked up afresh for each call, because a callback may clear the pool.
    for (std::size_t i = 0;; ++i) {
        const auto entry = _activeObjectDictionary.find(poolItem);
        // An object without an entry has no listeners, so the loop ends at once.
        if (entry == _activeObjectDictionary.end() || i >= entry->second.size()) {
            return;
        }
        // The Ref turns null when the component is destroyed, and `callbacks` points into that
        // same component, so it is used only after this test.
        if (const Listener& listener = entry->second[i]; listener.component) {
            (listener.callbacks->*callback)();
        }
    }
}

} // namespace tolvane
