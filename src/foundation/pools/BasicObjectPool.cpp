/*
 * Looks a kind up in PoolContainer's dictionary and hands the sizes, template and callback choice
 * found there to ObjectPoolLowLevel::Initialize, which makes the first copies.
 */
#include "foundation/pools/BasicObjectPool.h"

namespace tolvane {

void BasicObjectPool::Initialize(const PoolEnum& poolEnum) {
    const auto container = PoolContainer::Instance();
    const PoolItem* const item = container ? container->poolObjectDictionary.Find(poolEnum) : nullptr;
    if (!item) {
        throw std::out_of_range(fmt::format("PoolContainer has no item for '{}'", poolEnum.UniqueIdentifier()));
    }
    // A copy, so the getters do not depend on the container's own entry.
    _poolItem = *item;
    ObjectPoolLowLevel::Initialize(item->initialPoolSize, item->poolIncreaseSize, item->maxPoolSize,
                                   item->activatePoolCallbacks ? PoolOptions::TriggerPoolCallbacks : PoolOptions::None,
                                   item->objectTemplate, item->type.UniqueIdentifierInt());
}

} // namespace tolvane
