/*
 * Builds the pause screen and the card layout that pause menus have in common. BuildPauseScreen
 * makes the view and its card, then hands the card to FillPauseCard with a callback that adds the
 * driven distance and the milestone rows. FillPauseCard stores the buttons in the menu it is
 * given, and the callback stores the rows in the view.
 */
#include "content/screens/PauseScreenLayout.h"

#include "gameplay/milestones/DriveDistanceWidget.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

using namespace kit;

constexpr int RowCount = 3;

// Only the returned view links the row to the screen: it holds the distance text, the reward text
// and the fill bar, which start as placeholders. Row 0 is set apart by a gold flag and a full gold
// bar; later rows get a muted flag and a bar at 0.6 alpha.
PauseScreen::ProgressionRowView AddProgressionRow(const Box& list, int index) {
    const auto row = list.Panel(fmt::format("progressionRow{}", index))
                         .Tint(theme::Sunken)
                         .Radius(theme::ControlRadius)
                         .AsColumn(14.0f)
                         .Pad(26.0f, 20.0f);
    row->look.glowSize = 0.0f;
    const auto head = row.Row("head", 14.0f);
    head.Icon("flag", "flag-checkered", 34.0f).Tint(index == 0 ? theme::Gold : theme::Muted);
    PauseScreen::ProgressionRowView view;
    view.distanceText = head.Text("distanceText", "-", Role::Heading).FontSize(32.0f).Align(Left).Grow();
    const auto reward = head.Row("reward", 10.0f);
    reward.Coin(34.0f);
    view.rewardText = reward.Text("rewardText", "", Role::Caption).FontSize(24.0f).Tint(theme::Gold);
    view.fillImage = row.Bar("fillImage", index == 0 ? theme::Gold : theme::Gold.WithAlpha(0.6f), 12.0f);
    return view;
}

} // namespace

void FillPauseCard(const Box& card, PauseMenuBase& menu, const std::function<void()>& body) {
    const auto head = card.Row("head", 18.0f);
    head.Icon("pauseIcon", "pause", 56.0f).Tint(theme::Gold);
    head.Text("titleText", "Paused", Role::Title).Align(Left).Grow();
    menu.backButton = card.CloseButton("backButton");

    // The callback runs between the head and the buttons because the card stacks its children in
    // the order they are made. It must not be empty: calling an empty std::function throws
    // std::bad_function_call.
    body();

    menu.continueButton = card.PrimaryButton("continueButton", "Resume", "play").Key("Return");
    const auto more = card.Row("more", theme::Gap);
    menu.settingsButton = more.SecondaryButton("settingsButton", "Settings", "settings").Grow();
    menu.homeButton = more.SecondaryButton("homeButton", "Garage", "home").Grow();
}

Node<PauseScreen> BuildPauseScreen(const Box& ui) {
    const auto view = ui.View<PauseScreen>("PauseScreen", Transition::Pop);
    view.Dimmer("dimButton", 0.6f);
    // Right of the middle: the pause MREC stands to the left of it.
    const auto card = view.Modal("card", PauseCardWidth).At(Center, 230.0f, 40.0f);
    FillPauseCard(card, *view, [&] {
        const auto milestones = card.Column("milestones", 14.0f);
        const auto caption = milestones.Row("caption", 10.0f);
        caption.Text("milestonesCaption", "Next milestones", Role::Caption).Align(Left).Grow();
        caption.Icon("drivenIcon", "road-variant", 26.0f).Tint(theme::Muted);
        const auto driven = caption.Text("drivenText", "0.00 KM", Role::Caption).Tint(theme::Text);
        driven.With<DriveDistanceWidget>()->amountText = driven;
        for (int index = 0; index < RowCount; ++index) {
            // Rows are appended in order, so the position in progressionRows matches the row's
            // index on the card.
            view->progressionRows.push_back(AddProgressionRow(milestones, index));
        }
    });
    return view;
}

} // namespace tolvane
