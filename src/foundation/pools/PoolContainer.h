#pragma once

#include "foundation/data/EnhancedEnum.h"
#include "foundation/data/SerializedDictionary.h"
#include "foundation/singletons/SingletonSettingsAsset.h"

namespace tolvane {

/// A kind of pooled object.
class PoolEnum : public EnhancedEnum {
public:
    PoolEnum() = default;
    explicit PoolEnum(const EnhancedEnum& other) : EnhancedEnum(other) {}
    PoolEnum(int value, std::string enumName, std::string categoryName)
        : EnhancedEnum(value, std::move(enumName), std::move(categoryName)) {}

    bool IsSet() const { return *this != PoolEnum(); }
};

struct PoolItem {
    PoolEnum type;
    std::shared_ptr<ObjectTemplate> objectTemplate;
    int initialPoolSize = 0; // 0: no pool until the kind is first asked for
    int poolIncreaseSize = 1;
    int maxPoolSize = 0; // Max items a pool can hold. 0 represents no limit.
    bool activatePoolCallbacks = false;
};

struct PoolCategory {
    std::string categoryType;
    std::vector<PoolItem> poolItemList;
};

using PoolObjectDictionary = SerializedDictionary<PoolEnum, PoolItem>;

/// What PoolManager pools, and with which sizes.
struct PoolContainer final : SingletonSettingsAsset<PoolContainer> {
    std::vector<PoolCategory> poolCategoryList;
    PoolObjectDictionary poolObjectDictionary; // all that is read at run time

    /// From the categories; of two items of one kind, the later wins.
    void ReCreatePoolObjectDictionary() {
        poolObjectDictionary.Clear();
        for (const PoolCategory& category : poolCategoryList) {
            for (const PoolItem& item : category.poolItemList) {
                poolObjectDictionary.Set(item.type, item);
            }
        }
    }
};

} // namespace tolvane
