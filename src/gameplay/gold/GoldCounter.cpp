/*
 * Looks up where gold flies to in the HUD: Find goes through the UI manager to the gameplay
 * screen, FindCoin through the current gold widget, and a missing link yields null.
 */
#include "gameplay/gold/GoldCounter.h"

#include "engine/canvas/CanvasRect.h"
#include "gameplay/hud/GoldWidget.h"
#include "gameplay/screens/GameplayScreen.h"
#include "ui/navigation/GameUIManager.h"

namespace tolvane::GoldCounter {

Ref<CanvasRect> Find() {
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    const Ref<GameplayScreen> screen = ui ? ui->GetScreen<GameplayScreen>() : nullptr;
    return screen ? screen->GoldWidget() : nullptr;
}

Ref<CanvasRect> FindCoin() {
    const Ref<GoldWidget> counter = GoldWidget::CurrentTarget();
    return counter ? counter->CoinFlyTarget() : nullptr;
}

} // namespace tolvane::GoldCounter
