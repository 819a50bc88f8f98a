/*
 * Builds the five screens of online play: the room lobby, the popups for creating a room and
 * typing a password, the pause card and the notice of a lost connection. Builders create the view,
 * add its controls and store in its fields the ones that the class has to reach; the pause card
 * leaves its body to FillPauseCard. In the lobby, one room row and one region row serve as
 * templates, and the region list and the busy overlay start hidden.
 */
#include "content/screens/MultiplayerScreensLayout.h"

#include "content/screens/PauseScreenLayout.h"
#include "engine/canvas/FadeGroup.h"

namespace tolvane {
namespace {

using namespace kit;

// Width of the rooms card; its side padding of 34 leaves 1032 for the head and the list.
constexpr float ListWidth = 1100.0f;
// The join button is 72 high, which leaves 16 above and below it in a row.
constexpr float RowHeight = 104.0f;

// Builds the single row that serves as the pattern for rooms in the list. The empty name and the
// count of 0/16 are placeholders, and the widget's fields are the way to the parts that differ
// from room to room.
Node<RoomRowWidget> BuildRoomRow(const Box& list) {
    const auto row = list.Panel("roomRowTemplate")
                         .Tint(theme::Sunken)
                         .Radius(theme::ControlRadius)
                         .AsRow(18.0f)
                         .Pad(28.0f, 0.0f)
                         .Height(RowHeight);
    row->look.glowSize = 0.0f;
    const auto widget = row.With<RoomRowWidget>();
    // Sits on the row itself, so that one fade value covers the lock, the name, the count and the
    // button together.
    widget->canvasGroup = row.With<FadeGroup>();
    widget->lockImage = row.Icon("lockImage", "lock", 34.0f).Tint(theme::Gold);
    // The name takes the width that the others leave, which keeps the count and the button at the
    // right end however short it is.
    widget->roomNameText = row.Text("roomNameText", "", Role::Heading).FontSize(32.0f).Align(Left).Grow().Verbatim();
    const auto players = row.Row("players", 10.0f);
    players.Icon("playersIcon", "account-multiple", 30.0f).Tint(theme::Muted);
    widget->playersText = players.Text("playersText", "0/16", Role::Number).FontSize(30.0f);
    widget->joinButton = row.SecondaryButton("joinButton", "Join", "login").Width(200.0f).Height(72.0f);
    return widget;
}

} // namespace

Node<MultiplayerLobbyScreen> BuildMultiplayerLobbyScreen(const Box& ui) {
    const auto view = ui.View<MultiplayerLobbyScreen>("MultiplayerLobbyScreen", Transition::Rise);
    view.Backdrop().Tint(theme::Night.WithAlpha(0.55f));
    view->backButton = view.BackButton();
    view.Text("title", "Online rooms", Role::Title).At(TopLeft, theme::Margin + 120.0f, theme::Margin + 10.0f);

    // The region, top right: its code and ping; the list of regions opens under it.
    const auto region = view.TextButton("regionButton", Tone::Glass, "", "earth")
                            .Height(76.0f)
                            .At(TopRight, theme::Margin, theme::Margin);
    region.Pad(22.0f, 0.0f);
    // The button is given an empty caption, because the region's code and its ping are two texts,
    // each with its own style.
    view->regionText = region.Text("regionText", "--", Role::Heading).FontSize(30.0f);
    view->regionPingText = region.Text("regionPingText", "PING --", Role::Caption).Tint(theme::Muted);
    region.Icon("chevron", "chevron-down", 28.0f).Tint(theme::Muted);
    view->regionButton = region;

    const auto card =
        view.Panel("roomsCard").AsColumn(18.0f).Pad(34.0f, 30.0f).Size(ListWidth, 600.0f).At(Center, 0.0f, 30.0f);
    const auto head = card.Row("head", 16.0f);
    view->roomsFoundText = head.Text("roomsFoundText", "NO ROOMS FOUND", Role::Caption).Align(Left).Grow();
    view->refreshButton = head.RoundButton("refreshButton", "refresh", 64.0f, Tone::Secondary);

    const auto list = card.ScrollList("roomList", Axis::Vertical, 12.0f);
    // Points at the object inside the scroll list, not at the list itself, so that rows added
    // through it scroll.
    view->roomListContent = Ref<SceneObject>(&list.Inside()->Object());
    view->roomRowTemplate = BuildRoomRow(list);

    // Lets the pointer through to what lies under it. It is left active here, unlike the region
    // list and the busy overlay, so the screen's code has to hide it once there are rooms.
    const auto empty = card.Column("emptyStatePanel", 14.0f).At(Center, 0.0f, -30.0f).PassThrough();
    empty.Icon("emptyIcon", "earth", 88.0f).Tint(theme::Muted);
    empty.Text("emptyTitle", "No rooms yet", Role::Heading);
    empty.Text("emptyLine", "Quick join or create one, and others can join you.").Tint(theme::Muted);
    view->emptyStatePanel = Ref<SceneObject>(&empty.Object());

    const auto actions = view.Row("actions", 28.0f).At(Bottom, 0.0f, theme::Margin + 64.0f); // clear of the banner
    view->createRoomButton = actions.SecondaryButton("createRoomButton", "Create room", "plus").Width(380.0f);
    view->quickJoinButton = actions.PrimaryButton("quickJoinButton", "Quick join", "flash").Width(420.0f).Key("Return");

    // The region button is 76 high and starts at the margin, so the offset of 96 leaves 20 between
    // it and this panel.
    const auto regions = view.Panel("regionListPanel")
                             .AsColumn(10.0f)
                             .Pad(18.0f, 18.0f)
                             .Width(340.0f)
                             .At(TopRight, theme::Margin, theme::Margin + 96.0f);
    view->regionListPanel = Ref<SceneObject>(&regions.Object());
    const auto regionRow = regions.TextButton("regionRowTemplate", Tone::Secondary, "EU", "map-marker").Height(68.0f);
    view->regionRowTemplate = regionRow;
    // The same object as regionListPanel: the panel's own column lays out the rows. The template
    // row is built in it too, so code that empties the list must spare the template.
    view->regionListContent = Ref<SceneObject>(&regions.Object());
    regions.Object().SetActive(false);

    // The busy overlay covers everything but the way back.
    const auto busy = view.Group("connectingPanel").Fill();
    // Catching the pointer is what keeps the controls under the dim from being pressed while the
    // lobby is busy.
    busy.Shape("dim", theme::Night.WithAlpha(0.7f)).Fill()->catchesPointer = true;
    const auto spinnerColumn = busy.Column("status", 26.0f).At(Center);
    spinnerColumn.Spinner("spinner", 96.0f)->Object().AddComponent<UISpinner>();
    view->statusText = spinnerColumn.Text("statusText", MultiplayerLobbyScreen::ConnectingStatus, Role::Heading);
    view->connectingPanel = Ref<SceneObject>(&busy.Object());
    busy.Object().SetActive(false);
    // The back button was added long before the overlay and would lie under its dim, unable to
    // take a press. Moving it to the end draws it on top, so this has to stay after the last child
    // is added.
    view->backButton->Object().SetAsLastSibling();
    return view;
}

// The card closes by its own button, and Enter stands for Create. Both inputs start empty, and
// only the password is marked as optional.
Node<CreateRoomPopup> BuildCreateRoomPopup(const Box& ui) {
    const auto view = ui.View<CreateRoomPopup>("CreateRoomPopup", Transition::Pop);
    view.Dimmer("dimButton", 0.6f);
    const auto card = view.Modal("card", 760.0f).At(Center, 0.0f, 40.0f);
    view->closeButton = card.CloseButton("closeButton");
    const auto head = card.Row("head", 18.0f);
    head.Icon("icon", "plus-circle", 56.0f).Tint(theme::Gold);
    head.Text("titleText", "Create room", Role::Title).Align(Left).Grow();

    card.Text("nameCaption", "Room name", Role::Caption).Align(Left);
    view->roomNameInput = card.Field("roomNameInput", "Your name's room");
    card.Text("passwordCaption", "Password (optional)", Role::Caption).Align(Left);
    view->passwordInput = card.Field("passwordInput", "Leave empty for an open room");

    view->createButton = card.PrimaryButton("createButton", "Create", "check").Key("Return");
    return view;
}

Node<PasswordPopup> BuildPasswordPopup(const Box& ui) {
    const auto view = ui.View<PasswordPopup>("PasswordPopup", Transition::Pop);
    view.Dimmer("dimButton", 0.6f);
    const auto card = view.Modal("card", 720.0f).At(Center, 0.0f, 40.0f);
    const auto head = card.Row("head", 18.0f);
    head.Icon("icon", "lock", 56.0f).Tint(theme::Gold);
    // Kept in a field, so that the placeholder title can be replaced when the popup is shown.
    view->titleText = head.Text("titleText", "PRIVATE ROOM", Role::Title).Align(Left).Grow().Verbatim();
    card.Paragraph("hint", "This room is locked. Type its password to join.").Tint(theme::Muted);
    view->passwordInput = card.Field("passwordInput", "Password");
    const auto buttons = card.Row("buttons", theme::Gap);
    // Both buttons grow, so they share the width of the row. Escape cancels and Enter joins, so
    // each way out of the popup has a key.
    view->cancelButton = buttons.SecondaryButton("cancelButton", "Cancel", "close").Grow().Key("Escape");
    view->joinButton = buttons.PrimaryButton("joinButton", "Join", "login").Grow().Key("Return");
    return view;
}

// The online pause differs from the other popups in its light dim of 0.45, which leaves the moving
// road visible behind the card.
Node<MultiplayerPauseScreen> BuildMultiplayerPauseScreen(const Box& ui) {
    const auto view = ui.View<MultiplayerPauseScreen>("MultiplayerPauseScreen", Transition::Pop);
    view.Dimmer("dimButton", 0.45f);
    const auto card = view.Modal("card", PauseCardWidth).At(Center, 0.0f, 40.0f);
    // The callback adds the hint to the card that FillPauseCard fills. It captures the local card
    // by reference, so it must run before this function returns and must not be stored.
    FillPauseCard(card, *view, [&] {
        card.Paragraph("hint", "The room plays on: your car keeps rolling while this is open.").Tint(theme::Muted);
    });
    return view;
}

// Offers a single button and no close or cancel, so the way on leads back to the garage. Its dim
// of 0.7 is the strongest among the popups here.
Node<DisconnectedPopup> BuildDisconnectedPopup(const Box& ui) {
    const auto view = ui.View<DisconnectedPopup>("DisconnectedPopup", Transition::Pop);
    view.Dimmer("dimButton", 0.7f);
    const auto card = view.Modal("card", 700.0f).At(Center, 0.0f, 40.0f);
    const auto badge = card.Row("head").Disc("badge", theme::Gold, 120.0f);
    badge.Icon("Icon", "wifi-off", 64.0f).Tint(theme::Ink);
    card.Text("titleText", "Connection lost", Role::Title);
    // Starts with the class's default message; the field lets a more exact reason take its place.
    view->messageText = card.Paragraph("messageText", DisconnectedPopup::DefaultMessage).Align(Center);
    view->mainMenuButton = card.PrimaryButton("mainMenuButton", "Back to garage", "home").Key("Return");
    return view;
}

} // namespace tolvane
