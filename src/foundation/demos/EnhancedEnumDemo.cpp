#include "foundation/demos/EnhancedEnumDemo.h"

namespace tolvane {

void EnhancedEnumDemo::PopulateReadOnlyEnemyDictionary() {
    if (readOnlyEnemyDictionary.empty()) {
        readOnlyEnemyDictionary = {{EnemyType::Zombie, "This is a zombie"},
                                   {EnemyType::Vampire, "This is a vampire"},
                                   {EnemyType::Cyborg, "This is a cyborg"}};
    }
}

void EnhancedEnumDemo::ResetValues() {
    anyValue = {};
    enemyType = {};
    assignedItemType = ItemType::ManaPotion;
    enumDictionary.Clear();
    itemDictionary.Clear();
    readOnlyEnemyDictionary.Clear();
}

} // namespace tolvane
