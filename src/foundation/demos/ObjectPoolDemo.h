#pragma once

#include "foundation/pools/PoolManager.h"

namespace tolvane {

namespace EnemyPool {
inline const PoolEnum Zombie{1, "Zombie", "EnemyPool"};
inline const PoolEnum Vampire{2, "Vampire", "EnemyPool"};
inline const PoolEnum Cyborg{3, "Cyborg", "EnemyPool"};
} // namespace EnemyPool

namespace ItemPool {
inline const PoolEnum HealthPotion{1, "HealthPotion", "ItemPool"};
inline const PoolEnum ManaPotion{2, "ManaPotion", "ItemPool"};
inline const PoolEnum StaminaPotion{3, "StaminaPotion", "ItemPool"};
} // namespace ItemPool

namespace PoolManager {
inline BasicObjectPool* InitializeObjectPoolTest() {
    return InitializeObjectPool(EnemyPool::Zombie);
}
} // namespace PoolManager

/// Logs its pool callbacks, as errors so that they stand out.
class ObjectPoolTestItem final : public Component, public IPoolCallbacks {
public:
    void OnGetFromPool() override;
    void OnReturnToPool() override;
};

/// Both pool registries as operations without arguments, to be put on buttons. Each Return gives back the copy that was
/// taken last.
class ObjectPoolDemo final : public Component {
public:
    PoolEnum poolEnum;

    void Get();
    void Return();
    void Clear() { PoolManager::Clear(poolEnum); }
    void ClearCategory() { PoolManager::ClearCategory(poolEnum.Category()); }
    void ClearAll();

    /// A pool by id, of the kind's template.
    void RegisterIndependentPool();
    void DeregisterIndependentPool();
    void GetFromIndependentPool();
    void ReturnToIndependentPool();

private:
    int _poolId = 0;
    std::vector<Ref<SceneObject>> _takenByKind;
    std::vector<Ref<SceneObject>> _takenById;
};

} // namespace tolvane
