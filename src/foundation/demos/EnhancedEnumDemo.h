#pragma once

#include "engine/scene/Component.h"
#include "foundation/data/EnhancedEnum.h"
#include "foundation/data/SerializedDictionary.h"

namespace tolvane {

class EnemyType : public EnhancedEnum {
public:
    static const EnemyType Zombie, Vampire, Cyborg;

    EnemyType() = default;
    explicit EnemyType(const EnhancedEnum& other) : EnhancedEnum(other) {}

protected:
    using EnhancedEnum::EnhancedEnum;
};

inline const EnemyType EnemyType::Zombie{1, "Zombie", "EnemyType"};
inline const EnemyType EnemyType::Vampire{2, "Vampire", "EnemyType"};
inline const EnemyType EnemyType::Cyborg{3, "Cyborg", "EnemyType"};

class ItemType : public EnhancedEnum {
public:
    static const ItemType HealthPotion, ManaPotion, StaminaPotion;

    ItemType() = default;
    explicit ItemType(const EnhancedEnum& other) : EnhancedEnum(other) {}

protected:
    using EnhancedEnum::EnhancedEnum;
};

inline const ItemType ItemType::HealthPotion{1, "HealthPotion", "ItemType"};
inline const ItemType ItemType::ManaPotion{2, "ManaPotion", "ItemType"};
inline const ItemType ItemType::StaminaPotion{3, "StaminaPotion", "ItemType"};

using EnhancedEnumDictionary = SerializedDictionary<EnhancedEnum, int>;
using ItemDictionary = SerializedDictionary<ItemType, int>;
using EnemyDictionary = SerializedDictionary<EnemyType, std::string>;

/// Shows extensible enums as fields and as keys.
class EnhancedEnumDemo final : public Component {
public:
    EnhancedEnum anyValue;
    EnemyType enemyType;
    ItemType assignedItemType = ItemType::ManaPotion;
    EnhancedEnumDictionary enumDictionary;
    ItemDictionary itemDictionary;
    EnemyDictionary readOnlyEnemyDictionary;

    /// Only when that dictionary is empty.
    void PopulateReadOnlyEnemyDictionary();
    void ResetValues();
};

} // namespace tolvane
