#include "foundation/demos/ObjectPoolDemo.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "foundation/pools/IndependentPoolManager.h"

namespace tolvane {
namespace {

SceneObject* PopLast(std::vector<Ref<SceneObject>>& taken) {
    std::erase(taken, nullptr);
    if (taken.empty()) {
        return nullptr;
    }
    SceneObject* const last = taken.back().Get();
    taken.pop_back();
    return last;
}

} // namespace

void ObjectPoolTestItem::OnGetFromPool() {
    Log::Error("OnPoolObjectDequeued");
}

void ObjectPoolTestItem::OnReturnToPool() {
    Log::Error("OnPoolObjectEnqueued");
}

void ObjectPoolDemo::Get() {
    _takenByKind.emplace_back(PoolManager::Get(poolEnum));
}

void ObjectPoolDemo::Return() {
    if (SceneObject* const copy = PopLast(_takenByKind)) {
        PoolManager::Return(*copy, poolEnum);
    }
}

void ObjectPoolDemo::ClearAll() {
    PoolManager::ClearAll();
    IndependentPoolManager::ClearAll();
}

void ObjectPoolDemo::RegisterIndependentPool() {
    const auto container = PoolContainer::Instance();
    if (const PoolItem* const item = container ? container->poolObjectDictionary.Find(poolEnum) : nullptr) {
        const std::string name = fmt::format("Test_{}", Random::Shared().Range(0, 10000));
        _poolId = EnhancedEnum::StableHash(name);
        IndependentPoolManager::RegisterObjectPool(name, _poolId, item->objectTemplate);
    }
}

void ObjectPoolDemo::DeregisterIndependentPool() {
    IndependentPoolManager::DeregisterObjectPool(_poolId);
}

void ObjectPoolDemo::GetFromIndependentPool() {
    _takenById.emplace_back(IndependentPoolManager::Get(_poolId));
}

void ObjectPoolDemo::ReturnToIndependentPool() {
    if (SceneObject* const copy = PopLast(_takenById)) {
        IndependentPoolManager::Return(*copy, _poolId);
    }
}

} // namespace tolvane
