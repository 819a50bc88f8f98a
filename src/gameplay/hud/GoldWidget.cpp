/*
 * Binds the gold counter to the save and keeps a shared list of enabled counters. Enabling runs
 * the base class first, which subscribes and calls Refresh, and then joins the list; later save
 * events reach Refresh the same way. Refresh writes the balance at once on the first display and
 * otherwise starts a tween that feeds Show step by step. Disabling stops the tween and leaves the
 * list, so the next enabling starts afresh.
 */
#include "gameplay/hud/GoldWidget.h"

#include "engine/canvas/Label.h"
#include "engine/core/Format.h"
#include "gameplay/hud/UIFx.h"
#include "gameplay/screens/LevelResultScreen.h"
#include "gameplay/screens/PauseScreen.h"
#include "gameplay/screens/SettingsScreen.h"
#include "gameplay/screens/WatchAdsToGetFreeGoldsScreen.h"
#include "shell/save/SaveManager.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/widgets/EnhancedButton.h"

#include <algorithm>
#include <typeinfo>

namespace tolvane {

Ref<GoldWidget> GoldWidget::CurrentTarget() {
    const auto& widgets = *_activeWidgets;
    // Searched from the back, because enabling appends: with A enabled before B, B is found first,
    // and A is the target once B is off.
    const auto live = std::find_if(widgets.rbegin(), widgets.rend(), [](const Ref<GoldWidget>& widget) {
        return widget && widget->IsActiveAndEnabled();
    });
    return live == widgets.rend() ? nullptr : *live;
}

Ref<CanvasRect> GoldWidget::CoinFlyTarget() const {
    return coinIcon ? coinIcon : RectTransform();
}

void GoldWidget::OnEnable() {
    SaveValueWidget::OnEnable();
    _activeWidgets->push_back(this);
    ListenToClicks(goldButton, this, &GoldWidget::OnClickGoldButton);
}

void GoldWidget::OnDisable() {
    SaveValueWidget::OnDisable();
    _live.countTween.Kill();
    _live.countTween = {};
    // Makes the next enabling write the balance directly instead of counting up from a number that
    // went stale meanwhile.
    _hasDisplayed = false;
    Leave();
}

void GoldWidget::OnDestroy() {
    Leave();
}

void GoldWidget::Leave() {
    // Sweeps out empty references as well. A second call, from OnDestroy after OnDisable, finds
    // nothing left to remove.
    std::erase_if(*_activeWidgets, [this](const Ref<GoldWidget>& widget) { return !widget || widget.Get() == this; });
    if (goldButton) {
        goldButton->Clicked.Remove(this);
    }
}

void GoldWidget::SubscribeToValue() {
    SaveManager::OnGoldsChanged.Remove(this);
    SaveManager::OnGoldsChanged.Add(this, &GoldWidget::HandleValueChanged);
}

void GoldWidget::UnsubscribeFromValue() {
    SaveManager::OnGoldsChanged.Remove(this);
}

std::string GoldWidget::GetDisplayText() const {
    return Format::Grouped(SaveManager::Gold());
}

void GoldWidget::Refresh() {
    const int target = SaveManager::Gold();
    if (!_hasDisplayed || !IsActiveAndEnabled()) {
        _live.countTween.Kill();
        Show(target);
        _hasDisplayed = true;
        return;
    }
    if (target == _displayedGold) {
        return;
    }
    const Ref<CanvasRect> coin = CoinFlyTarget();
    UIFx::Punch(coin ? &coin->GetTransform() : nullptr, PunchStrength, PunchSeconds);
    _live.countTween.Kill();
    // Counts from the number on screen, not from the previous balance: if a count from 100 to 200
    // stands at 150 when the balance becomes 300, the new one runs from 150 to 300.
    _live.countTween = Tween::Between<int>(_displayedGold, target, CountSeconds, [this](int gold) { Show(gold); })
                           .Eased(Ease::OutQuad)
                           .Unscaled()
                           .WhileActive(Object())
                           .OwnedBy(*this);
}

void GoldWidget::Show(int gold) {
    _displayedGold = gold;
    if (amountText) {
        amountText->SetText(Format::Grouped(gold));
    }
}

void GoldWidget::OnClickGoldButton() {
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    if (!ui) {
        return;
    }
    const ScreenBase* open = ui->ActiveScreen().screen.Get();
    if (!open) {
        return;
    }
    // The type of the object itself, compared exactly: a class derived from one of these screens
    // would not match.
    const std::type_info& type = typeid(*open);
    if (type == typeid(WatchAdsToGetFreeGoldsScreen) || type == typeid(LevelResultScreen) ||
        type == typeid(PauseScreen) || type == typeid(SettingsScreen)) {
        return;
    }
    ui->SwitchScreen<WatchAdsToGetFreeGoldsScreen>(false);
}

} // namespace tolvane
