/*
 * Builds the card that shows how a level ended: a head with badge and titles, the rewards, then
 * the buttons. The card is a column, so the order of the calls is the order from top to bottom.
 * Parts that change at run time are stored in the view's fields as they are made; their texts here
 * are placeholders.
 */
#include "content/screens/LevelResultScreenLayout.h"

#include "engine/canvas/Sprite.h"

namespace tolvane {

using namespace kit;

namespace {

/// A line of the reward: what it is on the left, the amount on the right.
Node<Label> AddAmount(const Box& list, std::string_view name, std::string_view caption, Role role) {
    // The three names derive from one: "bonusRewardText" gives a row "bonusRewardTextRow", a
    // caption "bonusRewardTextCaption" and the amount itself under the plain name.
    const auto row = list.Row(std::string(name) + "Row", 14.0f);
    row.Text(std::string(name) + "Caption", caption, Role::Body).Tint(theme::Muted).Align(Left).Grow();
    row.Coin(role == Role::Title ? 48.0f : 36.0f);
    return row.Text(name, "+0", role).Tint(theme::Gold).Align(Right);
}

} // namespace

Node<LevelResultScreen> BuildLevelResultScreen(const Box& ui) {
    const auto view = ui.View<LevelResultScreen>("LevelResultScreen", Transition::Pop);
    view.Dimmer("dimButton", 0.55f);
    const auto card = view.Modal("card", 700.0f).At(Center, 260.0f, 30.0f);

    const auto head = card.Row("head", 22.0f).Align(Left);
    const auto badge = head.Disc("badge", theme::Raised, 120.0f);
    view->badgeImage = badge.Icon("badgeImage", "trophy", 72.0f).Tint(theme::Gold);
    view->winBadgeSprite = Sprite::Icon("trophy");
    view->failBadgeSprite = Sprite::Icon("timer-sand");
    const auto words = head.Column("words", 0.0f).Align(Left).Grow();
    view->eventNameText = words.Text("eventNameText", "TIME TRIAL", Role::Caption).Align(Left);
    // Both titles are built into the same column, and the view holds each of them separately.
    view->winTitleObject = words.Text("winTitle", "Level complete", Role::Title).Tint(theme::Gold).Align(Left);
    view->failTitleObject = words.Text("failTitle", "Out of luck", Role::Title).Tint(theme::Red).Align(Left);

    const auto amounts = card.Panel("amounts").Tint(theme::Sunken).AsColumn(12.0f).Pad(28.0f, 22.0f);
    // Takes away the shadow that Panel gives, since this panel is to look let into the card and
    // not raised above it.
    amounts->look.glowSize = 0.0f;
    view->missionRewardText = AddAmount(amounts, "missionRewardText", "Mission reward", Role::Heading);
    view->bonusRewardText = AddAmount(amounts, "bonusRewardText", "Bonus", Role::Heading);
    amounts.Divider();
    view->totalRewardText = AddAmount(amounts, "totalRewardText", "Total", Role::Title);

    const auto watch = card.TextButton("watchAdsButton", Tone::Reward, "", "youtube-play");
    view->watchAdsButtonAdMultiplierText = watch.Chip("multiplier", "X3", theme::Night).FontSize(30.0f);
    watch.Coin(40.0f);
    view->watchAdsButtonAdRewardText = watch.Text("adReward", "+7,500", Role::Heading);
    view->watchAdsButton = watch;

    view->retryButton = card.PrimaryButton("retryButton", "Retry", "replay").Key("Return");

    // The room stays, so that the card does not jump when the choice appears.
    const auto slot = card.Group("missOut").Height(theme::ControlHeight);
    const auto missOut = slot.SecondaryButton("missOutButton", "Collect", "check").Fill();
    // This is the button and not the slot around it: hiding the slot would give up the height that
    // it reserves.
    view->missOutObject = missOut;
    view->missOutButton = missOut;
    return view;
}

} // namespace tolvane
