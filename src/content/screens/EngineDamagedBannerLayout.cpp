#include "content/screens/EngineDamagedBannerLayout.h"

#include "content/screens/EventOverlaysLayout.h"

namespace tolvane {

using namespace kit;

Node<EngineDamagedBanner> BuildEngineDamagedBanner(const Box& ui) {
    const auto view = ui.View<EngineDamagedBanner>("EngineDamagedBanner", Transition::Drop);
    const auto card = view.Card("card").Width(820.0f).At(Top, 0.0f, theme::HudTopRow);
    view->card = card;
    // Under the top row, unless the prompt of an event area stands there, as it does wherever the screen is not wide:
    // then under the prompt, far enough for the close button that stands out over the card's corner.
    view->otherPlaces = {{0.0f, theme::HudTopRow - (EventPromptBottom + theme::Gap + theme::CloseOverhang)}};

    const auto title = card.Row("title", 18.0f).Align(Left);
    title.Icon("engineIcon", "engine", 60.0f).Tint(theme::Red);
    title.Text("titleText", "Engine failure", Role::Title).Tint(theme::Red);
    card.Paragraph("bodyText", "The engine has given up. Repair the car to drive on.");

    const auto offers = card.Row("offers", theme::Gap);
    const auto gold = offers.PrimaryButton("repairGoldButton", "Repair", "wrench").Grow().Key("Return");
    gold.Coin(40.0f);
    view->goldCostText = gold.Text("goldCostText", "5,000", Role::Heading).FontSize(30.0f).Tint(theme::Ink);
    view->repairGoldButton = gold;
    view->repairAdButton = offers.TextButton("repairAdButton", Tone::Reward, "Free repair", "youtube-play").Grow();
    view->closeButton = card.CloseButton();
    return view;
}

} // namespace tolvane
