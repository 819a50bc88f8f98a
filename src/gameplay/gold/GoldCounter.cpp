#include "gameplay/gold/GoldCounter.h"

#include "engine/canvas/CanvasRect.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/screens/GameplayScreen.h"
#include "ui/navigation/GameUIManager.h"

namespace tolvane::GoldCounter {

Ref<CanvasRect> Find() {
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    if (!ui) {
        return nullptr;
    }
    const Ref<GameplayScreen> screen = ui->GetScreen<GameplayScreen>();
    // Widgets are named after the field that holds them.
    const SceneObject* const counter = screen ? screen->Object().FindDescendant("goldWidget") : nullptr;
    return counter ? counter->GetComponent<CanvasRect>() : nullptr;
}

Ref<CanvasRect> FindCoin() {
    const Ref<CanvasRect> counter = Find();
    const SceneObject* const coin = counter ? counter->Object().FindDescendant("Coin") : nullptr;
    return coin ? coin->GetComponent<CanvasRect>() : counter;
}

} // namespace tolvane::GoldCounter
