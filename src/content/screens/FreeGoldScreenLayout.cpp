/*
 * Builds the modal card that offers gold for watching an ad, over a dimmed screen. The badge, the
 * texts, the amount and the two buttons are added in the order in which they stand, from the top
 * down. The view is handed just the amount's label and the buttons; the rest stays as built here.
 * Return accepts and Escape declines.
 */
#include "content/screens/FreeGoldScreenLayout.h"

namespace tolvane {

using namespace kit;

Node<WatchAdsToGetFreeGoldsScreen> BuildFreeGoldScreen(const Box& ui) {
    const auto view = ui.View<WatchAdsToGetFreeGoldsScreen>("WatchAdsToGetFreeGoldsScreen", Transition::Pop);
    // Made before the card, so that the card lies over it.
    view.Dimmer("dimButton", 0.7f);
    // Left of the middle: its MREC stands at the right.
    const auto card = view.Modal("card", 700.0f).At(Center, -250.0f, 40.0f);

    const auto badge = card.Row("head").Disc("badge", theme::Gold, 132.0f);
    badge->look.glowSize = 28.0f;
    badge->look.glowColor = theme::Gold.WithAlpha(0.35f);
    badge.Icon("Icon", "gift", 72.0f).Tint(theme::Ink);
    card.Text("titleText", "Free gold", Role::Title);
    card.Paragraph("messageText", "Watch a short video and the gold is yours. Come back for more!").Align(Center);

    const auto amount = card.Panel("amount").Tint(theme::Sunken).AsRow(18.0f).Pad(40.0f, 18.0f);
    amount->look.glowSize = 0.0f;
    amount.Coin(72.0f);
    const auto figure = amount.Row("amount", 4.0f); // the sign against its number
    figure.Text("plus", "+", Role::Number).FontSize(56.0f).Tint(theme::Gold);
    // The plus is a label of its own, so text set here later needs no sign.
    view->rewardText = figure.Text("rewardText", "100", Role::Display).FontSize(84.0f).Tint(theme::Gold);

    view->claimButton = card.TextButton("claimButton", Tone::Reward, "Watch ad", "play-circle").Key("Return");
    view->skipButton = card.SecondaryButton("skipButton", "No thanks", "close").Key("Escape");
    return view;
}

} // namespace tolvane
