#pragma once

#include "foundation/pools/ObjectPoolLowLevel.h"
#include "foundation/pools/PoolContainer.h"

namespace tolvane {

/// A pool of one kind, as PoolContainer describes it.
class BasicObjectPool final : public ObjectPoolLowLevel {
public:
    /// Throws std::out_of_range when PoolContainer does not know the kind.
    void Initialize(const PoolEnum& poolEnum);

    const PoolEnum& GetPoolEnum() const { return _poolItem.type; }
    const PoolItem& GetPoolItem() const { return _poolItem; }

private:
    PoolItem _poolItem;
};

} // namespace tolvane
