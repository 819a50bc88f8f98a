/*
 * Keeps a dictionary from each kind to its pool and builds the pools from PoolContainer, at
 * Initialize for kinds with an initial size and otherwise on the first Get. Each scene load drops
 * the entries of destroyed pools, then merges pools of the same kind into one. Initialize empties
 * the dictionary and registers that handler, so it belongs before the other calls.
 */
#include "foundation/pools/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "foundation/helpers/OtherExtensions.h"

#include <unordered_map>

namespace tolvane::PoolManager {
namespace {

using Pools = std::unordered_map<PoolEnum, Ref<BasicObjectPool>>;

GameStatic<Pools> poolDictionary;
GameStatic<Ref<SceneObject>> poolParent;

SceneObject& Parent() {
    if (!*poolParent) {
        *poolParent = SceneObject::Create("PoolParent");
    }
    return **poolParent;
}

} // namespace

void Initialize() {
    poolDictionary->clear();
    Scene::Loaded.Add([](const std::string&) {
        CheckNullPools();
        MergeAllPools();
    });
    Parent();
    if (const auto container = PoolContainer::Instance()) {
        for (const auto& [kind, item] : container->poolObjectDictionary) {
            if (item.initialPoolSize > 0) {
                InitializeObjectPool(kind);
            }
        }
    }
}

SceneObject* Get(const PoolEnum& poolEnum) {
    BasicObjectPool* pool = FindPool(poolEnum);
    // FindPool gives null for a destroyed pool too, so it is rebuilt here. The result stays null
    // if the kind is unset or its pool cannot be initialized.
    pool = pool ? pool : InitializeObjectPool(poolEnum);
    return pool ? &pool->Get() : nullptr;
}

void Return(SceneObject& poolObject, const PoolEnum& poolEnum) {
    if (BasicObjectPool* const pool = FindPool(poolEnum)) {
        pool->Return(poolObject);
        return;
    }
    Log::Error("Object pool not found for enum '{}'. Destroying {}.", poolEnum.UniqueIdentifier(), poolObject.Name());
    poolObject.Destroy();
}

BasicObjectPool* FindPool(const PoolEnum& poolEnum) {
    const auto found = poolDictionary->find(poolEnum);
    return found != poolDictionary->end() ? found->second.Get() : nullptr;
}

void Clear(const PoolEnum& poolEnum) {
    BasicObjectPool* const pool = FindPool(poolEnum);
    poolDictionary->erase(poolEnum);
    if (pool) {
        // Handed-out copies are no longer children of the pool's object, so destroying that alone
        // would leave them behind.
        pool->Clear();
        pool->Object().Destroy();
    }
}

void ClearCategory(std::string_view poolCategory) {
    // Runs over a copy, because Clear erases from the dictionary, and `kind` has to outlive that.
    for (const auto& [kind, pool] : Pools(*poolDictionary)) {
        if (kind.Category() == poolCategory) {
            Clear(kind);
        }
    }
}

void ClearAll() {
    for (const auto& [kind, pool] : Pools(*poolDictionary)) {
        Clear(kind);
    }
}

BasicObjectPool* InitializeObjectPool(const PoolEnum& poolEnum) {
    if (!poolEnum.IsSet()) {
        Log::Error("Pool enum to initialize is null");
        return nullptr;
    }
    SceneObject& object = Parent().AddChild(poolEnum.UniqueIdentifier() + "_Pool");
    BasicObjectPool& pool = object.AddComponent<BasicObjectPool>();
    try {
        pool.Initialize(poolEnum);
    } catch (const std::exception& error) {
        OtherExtensions::LogException(error);
        // A kind without an item or a template throws; the half-made pool goes at once and never
        // enters the dictionary.
        object.DestroyNow();
        return nullptr;
    }
    (*poolDictionary)[poolEnum] = pool;
    return &pool;
}

void TransferPool(BasicObjectPool& fromPool, BasicObjectPool& toPool) {
    if (fromPool.Size() == 0) {
        return;
    }
    // Without this test the loop below would not end, since each copy taken would go straight
    // back.
    if (&fromPool == &toPool) {
        Log::Error("Object pools are the same - {}, {}", fromPool.Name(), toPool.Name());
        return;
    }
    while (fromPool.Size() > 0) {
        SceneObject& copy = fromPool.Get(nullptr);
        toPool.Return(copy);
        toPool.CachePoolObject(copy);
    }
    fromPool.Object().Destroy();
}

void CheckNullPools() {
    std::erase_if(*poolDictionary, [](const auto& entry) { return !entry.second; });
}

void MergeAllPools() {
    Pools kept;
    for (BasicObjectPool* pool : Scene::FindAll<BasicObjectPool>()) {
        const PoolEnum& kind = pool->GetPoolEnum();
        if (kind.Category().empty()) {
            continue;
        }
        // The first pool found of a kind stays. Of three, the second and third hand their idle
        // copies to the first and are destroyed.
        if (const auto [first, isFirst] = kept.try_emplace(kind, pool); !isFirst) {
            TransferPool(*pool, *first->second);
            pool->Object().Destroy();
            (*poolDictionary)[kind] = first->second;
        }
    }
}

} // namespace tolvane::PoolManager
