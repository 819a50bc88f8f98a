#include "content/screens/MilestoneLayouts.h"

namespace tolvane {
namespace {

using namespace kit;

// Under the map at the top left (300 across), and above the engine gauge.
constexpr float BarWidth = 300.0f;
constexpr float BarTop = theme::Margin + 300.0f + 18.0f;

} // namespace

Node<DriveDistanceMilestoneOverlay> BuildDriveDistanceMilestoneOverlay(const Box& ui) {
    const auto view = ui.View<DriveDistanceMilestoneOverlay>("DriveDistanceMilestoneOverlay", Transition::Fade);
    view->disablePlayerInputsWhenThisUIActive = false;
    view->hideFromActiveUis = true;
    view.PassThrough();
    const auto panel =
        view.Panel("panel").MinWidth(BarWidth).AsColumn(8.0f).Pad(18.0f, 12.0f).At(TopLeft, theme::Margin, BarTop);
    panel->catchesPointer = false;

    // The caption has its row to itself: beside the reward it was squeezed under a readable size on a 4:3 screen.
    // It is measured, so that a small screen, which sets it larger, widens the panel.
    const auto head = panel.Row("head", 10.0f).Align(Left);
    head.Icon("flag", "flag-checkered", 28.0f).Tint(theme::Gold);
    head.Text("caption", "NEXT MILESTONE", Role::Caption).FontSize(18.0f).Align(Left);

    const auto bar = panel.Bar("fillImage", theme::Gold, 12.0f);
    bar->SetFillAmount(0.0f);
    view->fillImage = bar;

    // One distance only: the total driven is the pause card's, where there is room to say what it is.
    const auto foot = panel.Row("foot", 10.0f);
    view->progressText = foot.Text("progressText", "0.00 / 1 KM", Role::Body).FontSize(22.0f).Align(Left).Grow();
    const auto reward = foot.Row("reward", 6.0f);
    reward.Coin(26.0f);
    view->rewardAmountText = reward.Text("rewardAmountText", "500", Role::Body).FontSize(24.0f).Tint(theme::Gold);
    return view;
}

Node<MilestoneCompletedOverlay> BuildMilestoneCompletedOverlay(const Box& ui) {
    const auto view = ui.View<MilestoneCompletedOverlay>("MilestoneCompletedOverlay", Transition::Rise);
    view->disablePlayerInputsWhenThisUIActive = false; // the car drives on
    const auto card =
        view.Panel("card").AsRow(26.0f).Pad({26.0f, 26.0f, 16.0f, 16.0f}).At(Bottom, 0.0f, theme::BannerHeight + 8.0f);
    card->look.cornerRadius = 62.0f;
    card->look.outlineWidth = 2.0f;
    card->look.outlineColor = theme::Gold.WithAlpha(0.6f);

    const auto badge = card.Disc("badge", theme::Gold, 88.0f);
    badge->look.glowSize = 18.0f;
    badge->look.glowColor = theme::Gold.WithAlpha(0.4f);
    badge.Icon("Icon", "flag-checkered", 50.0f).Tint(theme::Ink);

    const auto words = card.Column("words", -2.0f).Align(Left);
    words.Text("titleText", "MILESTONE REACHED", Role::Caption).FontSize(20.0f).Align(Left);
    const auto amount = words.Row("amount", 10.0f);
    amount.Coin(46.0f);
    view->rewardText = amount.Text("rewardText", "500", Role::Number).FontSize(52.0f).Tint(theme::Gold);

    // No key: Enter is the gold offer's, which stands beside it.
    const auto claim = card.PrimaryButton("claimButton", "Claim", "check-circle");
    view->claimButton = claim;
    view->tapClaimPulse = claim;
    return view;
}

} // namespace tolvane
