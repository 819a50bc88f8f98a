/*
 * Keeps a table from an id to its pool and passes each take or return on to the pool found there.
 * The table holds Refs, which read as null once their object is destroyed, so lookups go through
 * FindPool and a dead pool counts as absent. Pools are put under one shared parent object unless
 * the caller names another.
 */
#include "foundation/pools/IndependentPoolManager.h"

#include "engine/core/GameStatic.h"

namespace tolvane::IndependentPoolManager {
namespace {

GameStatic<std::map<int, Ref<ObjectPoolLowLevel>>> poolDictionary;
GameStatic<Ref<SceneObject>> poolParent;
GameStatic<InfoLogger> logger{InfoLogger("IndependentPoolManager", "#ff0059")};

} // namespace

InfoLogger& Logger() {
    return *logger;
}

SceneObject& PoolParent() {
    if (!*poolParent) {
        *poolParent = SceneObject::Create("_IndependentPoolParent");
    }
    return **poolParent;
}

void RegisterObjectPool(std::string poolName, int poolId, std::shared_ptr<ObjectTemplate> objectTemplate,
                        const PoolObjectProperties& properties, SceneObject* specificPoolParent) {
    // An id whose pool has been destroyed is free again, since HasPool tests the Ref and not the
    // entry.
    if (!objectTemplate || HasPool(poolId)) {
        return;
    }
    SceneObject& object = SceneObject::Create(std::move(poolName));
    (*poolDictionary)[poolId] = object.AddComponent<ObjectPoolLowLevel>().Initialize(
        properties.initialSize, properties.poolIncreaseSize, properties.maxPoolSize, properties.poolOptions,
        std::move(objectTemplate), poolId);
    object.SetParent(specificPoolParent ? specificPoolParent : &PoolParent());
}

void DeregisterObjectPool(int poolId) {
    ObjectPoolLowLevel* const pool = FindPool(poolId);
    // The entry goes first: the pool's OnDestroy calls this function again if it still finds
    // itself under the id.
    poolDictionary->erase(poolId);
    if (pool) {
        pool->Clear();
        pool->Destroy();
    }
}

void ClearAll() {
    // Starts over from the first entry each time, because the call erases it and would invalidate
    // an iterator to it.
    while (!poolDictionary->empty()) {
        DeregisterObjectPool(poolDictionary->begin()->first);
    }
    if (const Ref<SceneObject> parent = std::exchange(*poolParent, {})) {
        parent->Destroy();
    }
}

ObjectPoolLowLevel* FindPool(int poolId) {
    const auto found = poolDictionary->find(poolId);
    return found != poolDictionary->end() ? found->second.Get() : nullptr;
}

SceneObject* Get(int poolId, SceneObject* parent) {
    ObjectPoolLowLevel* const pool = FindPool(poolId);
    return pool ? &pool->GetInPlace(parent) : nullptr;
}

SceneObject* Get(int poolId, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    ObjectPoolLowLevel* const pool = FindPool(poolId);
    return pool ? &pool->Get(position, rotation, parent) : nullptr;
}

void Return(SceneObject& poolObject, int poolId) {
    if (ObjectPoolLowLevel* const pool = FindPool(poolId)) {
        pool->Return(poolObject);
    }
}

} // namespace tolvane::IndependentPoolManager
