/*
 * Builds the garage's upgrade screen and wires its widgets. `AddRow` makes one stat row with its
 * texts and two bars, and `BuildUpgradeScreen` puts four of them on a card between the stage
 * heading and the buy button. The texts set here, such as "STAGE 1" and "+0", are only starting
 * values; the row labels start empty.
 */
#include "content/screens/UpgradeScreenLayout.h"

#include "gameplay/hud/GoldWidget.h"
#include "garage/menu/UpgradeStatRowWidget.h"

namespace tolvane {
namespace {

using namespace kit;

constexpr float CardWidth = 720.0f;
// The bottom right corner stands above the banner, which at 4:3 reaches under it.
constexpr float CardLift = theme::BannerHeight + 10.0f;

// The widget sits on the column that holds both the heading line and the bar, so one component
// reaches all the parts of its row.
Ref<UpgradeStatRowWidget> AddRow(const Box& card, std::string_view name, std::string_view icon) {
    const auto column = card.Column(name, 10.0f);
    const auto row = column.With<UpgradeStatRowWidget>();
    const auto head = column.Row("head", 12.0f);
    head.Icon("Icon", icon, 34.0f).Tint(theme::Gold);
    row->labelText = head.Text("labelText", "", Role::Caption).FontSize(24.0f);
    head.Spacer();
    row->valueText = head.Text("valueText", "0", Role::Number).FontSize(32.0f);
    row->deltaText = head.Chip("deltaText", "+0", theme::Green.WithAlpha(0.22f)).Tint(theme::Green);

    // The ghost of the next stage under the bar of what the car has now.
    const auto ghost = column.Bar("nextFill", theme::Green, 14.0f);
    row->nextFill = ghost;
    // A child of the ghost, so it is drawn over it: green shows only where the next stage's bar
    // reaches beyond the gold one.
    const auto current = ghost.Shape("currentFill", theme::Gold, BoxLook::Round).Fill();
    current->type = ImageType::Filled;
    current->look.gradient = LinearGradient{{0.86f, 0.8f, 0.8f}, Color::White, {1.0f, 0.0f}};
    row->currentFill = current;
    return row;
}

} // namespace

Node<UpgradeScreen> BuildUpgradeScreen(const Box& ui) {
    const auto view = ui.View<UpgradeScreen>("UpgradeScreen", Transition::Fade);
    // 900 units take in the card, which needs 720 and the margin of 48.
    view.Scrim(Right, 900.0f, 0.5f);

    view->backButton = view.BackButton("backButton");
    view.ScreenTitle("titleText", "Upgrade");
    const auto amount = view.GoldPill("goldText").At(TopRight);
    const auto gold = amount.With<GoldWidget>();
    gold->amountText = amount;
    // The coin is looked up by name, so this line depends on the pill having a child called
    // "Coin".
    gold->coinIcon = amount.Object().Find("Coin")->GetComponent<CanvasRect>();

    // On a 1920 by 1440 canvas the centred banner ends at x = 1340, while the card begins at 1920
    // - 48 - 720 = 1152. They overlap sideways, so the card has to stand higher than the banner.
    const auto card = view.Card("statsCard").MinWidth(CardWidth).At(BottomRight, theme::Margin, CardLift);
    view->statsPanel = card;
    const auto head = card.Row("head", 14.0f);
    head.Icon("Icon", "rocket", 44.0f).Tint(theme::Gold);
    view->stageText = head.Text("stageText", "STAGE 1", Role::Title).FontSize(48.0f);
    head.Spacer();
    head.Text("hint", "Every stage lifts all four", Role::Caption).FontSize(20.0f);
    card.Divider();

    view->enginePowerRow = AddRow(card, "enginePowerRow", "engine");
    view->brakeTorqueRow = AddRow(card, "brakeTorqueRow", "stop-circle");
    view->maxSpeedRow = AddRow(card, "maxSpeedRow", "speedometer");
    view->shiftSpeedRow = AddRow(card, "shiftSpeedRow", "timer");
    card.Divider();

    const auto buy = card.PrimaryButton("upgradeButton", "UPGRADE  0", "arrow-up-bold").Height(96.0f).Key("Return");
    // The coin is added after the button's own contents, and index 0 moves it in front of them.
    buy.Coin(46.0f).Object().SetSiblingIndex(0);
    view->upgradeButton = buy;
    view->upgradePriceText = buy.Caption();
    return view;
}

} // namespace tolvane
