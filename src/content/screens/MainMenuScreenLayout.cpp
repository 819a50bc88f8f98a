#include "content/screens/MainMenuScreenLayout.h"

#include "content/screens/PlayerNameWidgetLayout.h"
#include "gameplay/hud/DamageGaugeView.h"
#include "shell/loading/LoadingBar.h"

namespace tolvane {
namespace {

using namespace kit;

constexpr float ArrowDiameter = 112.0f;
// Above the middle, clear of the tallest card of ways to unlock.
constexpr float ArrowLift = 140.0f;
constexpr float ActionWidth = 500.0f;
// The bottom corners stand above the banner, which at 4:3 reaches under them.
constexpr float ActionLift = theme::BannerHeight + 10.0f;
constexpr float ActionHeight = 100.0f;

void AddHeader(const Node<MainMenuScreen>& view) {
    // Each stands centred by itself, so that the badge stays centred under a name of any width.
    view->vehicleNameText =
        view.Text("vehicleNameText", "", Role::Title).FontSize(64.0f).Shadowed().At(Top, 0.0f, 40.0f);
    const auto badge = view.Chip("lockedBadge", "Locked", theme::Night.WithAlpha(0.72f)).At(Top, 0.0f, 136.0f);
    badge->color = theme::Gold;
    badge.Icon("Icon", "lock", 24.0f).Tint(theme::Gold).Object().SetSiblingIndex(0);
    view->lockedBadge = badge;
}

void AddArrows(const Node<MainMenuScreen>& view) {
    view->leftArrowButton = view.RoundButton("leftArrowButton", "chevron-left", ArrowDiameter)
                                .At(Left, theme::Margin, ArrowLift)
                                .Key("Left");
    view->rightArrowButton = view.RoundButton("rightArrowButton", "chevron-right", ArrowDiameter)
                                 .At(Right, theme::Margin, ArrowLift)
                                 .Key("Right");
    for (const Ref<EnhancedButton>& arrow : {view->leftArrowButton, view->rightArrowButton}) {
        Box(arrow->Object()).Symbol().Size(72.0f, 72.0f);
    }
}

/// Above Customize: the engine health that the car brought home, and the button that mends it for an ad.
void AddRepair(const Node<MainMenuScreen>& view) {
    const auto button = view.TextButton("repairButton", Tone::Glass, "Repair", "wrench")
                            .Height(ActionHeight)
                            .At(BottomLeft, theme::Margin, ActionLift + ActionHeight + theme::Gap)
                            .Key("R");
    view->repairButton = button;

    const auto pill =
        button.Shape("repairGauge", theme::Sunken, BoxLook::Round).AsRow(8.0f).Pad(16.0f, 0.0f).Height(60.0f);
    const auto gauge = pill.With<DamageGaugeView>();
    gauge->gaugeImage = pill.Icon("repairEngineIcon", "engine", 36.0f);
    gauge->healthText = pill.Text("repairHealthText", "100", Role::Number).FontSize(30.0f).Width(56.0f).Align(Left);
    view->repairGauge = gauge;

    // Says that the repair plays an ad, and that there is something to repair.
    const auto badge = button.Disc("repairAdState", theme::Green, 46.0f).At(TopLeft, -8.0f, -8.0f).Inactive();
    badge->look.outlineWidth = 3.0f;
    badge->look.outlineColor = theme::Night;
    badge.Icon("Icon", "youtube-play", 26.0f).Tint(Color::Hex(0x06210F));
    view->repairAdStateObject = badge;
}

void AddUnlockStatus(const Node<MainMenuScreen>& view, const Box& card) {
    const auto area = card.Column("unlockStatusArea", 12.0f);
    view->unlockStatusArea = area;
    // The share on one line and the distance under the bar, so that neither has to shrink in the card.
    const auto line = area.Row("line", 12.0f);
    line.Icon("Icon", "road-variant", 34.0f).Tint(theme::Muted);
    view->unlockStatusText =
        line.Text("unlockStatusText", "UNLOCK STATUS: 0%", Role::Heading).FontSize(28.0f).Align(Left).Grow();

    view->unlockStatusLoadingBar = area.ProgressBar("unlockStatusLoadingBar", theme::Sunken, 14.0f, 12.0f);
    view->unlockStatusDistanceText = area.Text("unlockStatusDistanceText", "0.00 / 0 KM", Role::Caption)
                                         .FontSize(24.0f)
                                         .Tint(theme::Text)
                                         .Align(Right);
}

void AddBuyArea(const Node<MainMenuScreen>& view) {
    const auto card = view.Card("buyArea").Width(ActionWidth).At(BottomRight, theme::Margin, ActionLift);
    view->buyArea = card;
    card.Text("title", "Get this car", Role::Caption);
    AddUnlockStatus(view, card);

    // Free, like an ad's reward; Enter stays with Buy, which can stand under it.
    view->claimNowButton = card.TextButton("claimNowButton", Tone::Reward, "Claim now", "flag-checkered");

    const auto watch = card.TextButton("watchAdsBuyButton", Tone::Reward, "WATCH AD 0/0", "play-circle");
    view->watchAdsBuyButton = watch;
    view->watchAdsButtonText = watch.Caption();

    const auto buy = card.PrimaryButton("buyButton", "BUY 0").Key("Return");
    buy.Coin(46.0f).Object().SetSiblingIndex(0);
    view->buyButton = buy;
    view->buyPriceText = buy.Caption();
}

} // namespace

Node<MainMenuScreen> BuildMainMenuScreen(const Box& ui) {
    const auto view = ui.View<MainMenuScreen>("MainMenuScreen");
    view->rebaseBackHistoryWhenOpened = true;
    view.Scrim(Top, 260.0f, 0.45f);

    AddHeader(view);
    constexpr float SettingsDiameter = 84.0f;
    view->settingsButton = view.RoundButton("settingsButton", "settings", SettingsDiameter).At(TopRight);
    view->upgradeButton = view.RoundButton("upgradeButton", "rocket", SettingsDiameter)
                              .At(TopRight, theme::Margin, theme::Margin + SettingsDiameter + theme::Gap);
    view->goldText =
        view.GoldPill("goldText").At(TopRight, theme::Margin + SettingsDiameter + theme::Gap, theme::Margin + 4.0f);
    AddArrows(view);
    view->playButton = view.PrimaryButton("playButton", "Play", "play")
                           .Height(ActionHeight)
                           .FontSize(36.0f)
                           .Pad(56.0f, 0.0f)
                           .At(BottomRight, theme::Margin, ActionLift)
                           .Key("Return");
    view->customizeButton = view.TextButton("customizeButton", Tone::Glass, "Customize", "palette")
                                .Height(ActionHeight)
                                .At(BottomLeft, theme::Margin, ActionLift)
                                .Key("C");
    AddRepair(view);
    AddBuyArea(view);
    // Last, so that its card covers the rest.
    BuildPlayerNameWidget(view);
    return view;
}

} // namespace tolvane
