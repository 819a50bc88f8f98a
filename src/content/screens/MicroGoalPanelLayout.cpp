#include "content/screens/MicroGoalPanelLayout.h"

#include "gameplay/goals/MicroGoalCardWidget.h"
#include "gameplay/goals/MicroGoalManager.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

using namespace kit;

// Right of the map (300 across at the top left), clear of the gold popup in the top middle.
constexpr float PanelLeft = theme::Margin + 300.0f + theme::Gap;
// Clear of the gold popup in the top middle, and room on a line for "1000 M WITHOUT" at the smallest size that a
// screen shows.
constexpr float CardWidth = 392.0f;
// Two lines of the label at the smallest size that a screen shows (24 at 640x360), and the bar under them.
constexpr float LabelHeight = 58.0f;
constexpr float CardHeight = LabelHeight + 6.0f + 10.0f + 20.0f;
constexpr float CardGap = 12.0f;

Ref<MicroGoalCardWidget> AddCard(const Box& column, int index) {
    // The widget stays on an object that is always active; the card in it comes and goes.
    const auto slot = column.Group(fmt::format("slot{}", index)).Size(CardWidth, CardHeight);
    const auto widget = slot.With<MicroGoalCardWidget>();

    const auto card = slot.Panel("cardRoot").Fill().AsRow(12.0f).Pad({12.0f, 16.0f, 10.0f, 10.0f});
    card->look.cornerRadius = 24.0f;
    card->catchesPointer = false;
    widget->cardRoot = card;
    widget->backgroundImage = card;

    const auto badge = card.Disc("iconBadge", theme::Night.WithAlpha(0.6f), 56.0f);
    badge->look.outlineWidth = 2.0f;
    badge->look.outlineColor = theme::Gold.WithAlpha(0.55f);
    widget->iconImage = badge.Icon("iconImage", "flag-checkered", 34.0f).Tint(theme::Gold);

    const auto middle = card.Column("middle", 6.0f).Grow();
    // A long goal takes two lines rather than shrinking out of reach at small screens.
    const auto label =
        middle.Text("labelText", "REACH 100 KM/H", Role::Body).FontSize(20.0f).Height(LabelHeight).Align(Left);
    label->EditStyle().wraps = true;
    label->EditStyle().lineSpacing = 0.92f;
    widget->labelText = label;
    const auto bar = middle.Bar("progressFill", theme::Gold, 10.0f);
    bar->SetFillAmount(0.0f);
    widget->progressFill = bar;

    const auto side = card.Column("side", 2.0f).Width(68.0f);
    widget->rewardText = side.Text("rewardText", "+50", Role::Number).FontSize(26.0f).Tint(theme::Gold);
    widget->timerText = side.Text("timerText", "60s", Role::Caption).FontSize(18.0f);

    // An ad goal's button takes the place of its badge, which would show a play sign too, and leaves the label its
    // whole width.
    widget->watchButton =
        badge.RoundButton("watchButton", "play", 56.0f, Tone::Reward).At(Center, 0.0f, 0.0f).Inactive();

    const auto flash = card.Shape("flashOverlay", Color::White.WithAlpha(0.0f), 24.0f).Fill();
    flash->catchesPointer = false;
    widget->flashOverlay = flash;
    card.Inactive();
    return widget;
}

} // namespace

Node<MicroGoalPanelWidget> BuildMicroGoalPanel(const Box& hud) {
    const auto column = hud.Column("microGoalPanel", CardGap).Align(TopLeft).At(TopLeft, PanelLeft, theme::Margin);
    const auto panel = column.With<MicroGoalPanelWidget>();
    for (int index = 0; index < MicroGoalManager::MaxSlots; ++index) {
        panel->cards.push_back(AddCard(column, index));
    }
    return panel;
}

} // namespace tolvane
