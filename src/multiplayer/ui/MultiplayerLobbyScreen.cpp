/*
 * Runs the online lobby: it connects when shown, lists the rooms, switches region, and takes a
 * chosen room through to the game scene. The buttons start coroutines that mark the screen busy
 * through SetBusy, and most handlers return early while _busy is set. _cts exists from OnShowed to
 * OnHidden, so it both cancels the connects of one visit and tells whether the screen is shown. A
 * join works in two steps: a pending request is stored in MultiplayerManager, then StartGameLoad
 * starts it. Room and region rows are pooled, cloned from hidden templates and refilled on each
 * redraw.
 */
#include "multiplayer/ui/MultiplayerLobbyScreen.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "gameplay/hud/UIFx.h"
#include "multiplayer/session/MultiplayerAnalytics.h"
#include "multiplayer/session/MultiplayerConfig.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/ui/RoomPopups.h"
#include "shell/scenes/CustomSceneManager.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/runtime/PopupBuilder.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"

#include <fmt/format.h>

#include <algorithm>

namespace tolvane {

// A row

void RoomRowWidget::Setup(const RoomEntry& room, std::function<void(const RoomEntry&)> onJoin) {
    // The row keeps the room and the handler, because the press comes long after this call. Setup
    // runs again on the same row at each redraw, so it has to set each part anew, whatever the row
    // showed before.
    _session = room;
    _onJoin = std::move(onJoin);
    if (roomNameText) {
        roomNameText->SetText(MultiplayerManager::GetRoomDisplayName(room));
    }
    if (playersText) {
        playersText->SetText(fmt::format("{}/{}", room.playerCount, MultiplayerConfig::MaxPlayers));
    }
    if (lockImage) {
        lockImage->Object().SetActive(MultiplayerManager::SessionHasPassword(room));
    }
    const bool joinable = room.open && HasFreeSlot(room);
    if (joinButton) {
        // Rows are reused, so the handler of the last Setup goes first; otherwise one press would
        // join as many times as the list had been drawn.
        joinButton->Clicked.Clear();
        joinButton->Clicked.Add(this, &RoomRowWidget::OnJoinClicked);
        joinButton->SetInteractable(joinable);
    }
    if (canvasGroup) {
        canvasGroup->alpha = joinable ? 1.0f : UnjoinableAlpha;
    }
}

// A maximum of zero or less means no limit. With a maximum of 4, a room of 3 has a slot and a room
// of 4 has none; with a maximum of 0, a room of 9 still has one.
bool RoomRowWidget::HasFreeSlot(const RoomEntry& room) {
    return room.maxPlayers <= 0 || room.playerCount < room.maxPlayers;
}

void RoomRowWidget::OnDestroy() {
    if (joinButton) {
        joinButton->Clicked.Clear();
    }
}

void RoomRowWidget::OnJoinClicked() {
    // Does nothing on a row that Setup has not filled yet.
    if (_session && _onJoin) {
        _onJoin(*_session);
    }
}

// The spinner

void UISpinner::OnFrame() {
    // Unscaled time keeps the spinner turning when game time is slowed or paused. At 180 degrees
    // per second, a frame of 0.02 s turns it by 3.6 degrees.
    GetTransform().Rotate(math::AngleAxis(degreesPerSecond * Time::UnscaledDelta(), math::Forward));
}

void UISpinner::OnDisable() {
    // The turn adds up frame by frame, so it is cleared here and the next showing starts from the
    // same angle.
    GetTransform().SetLocalRotation(math::Identity);
}

// The lobby

bool MultiplayerLobbyScreen::CompareSessions(const RoomEntry& a, const RoomEntry& b) {
    // Open rooms come before closed ones, and fuller rooms first within each group: open with 2,
    // closed with 8 and open with 5 are listed as open 5, open 2, closed 8. Equal rooms compare
    // false both ways, as the sort requires, and their order among themselves is not fixed.
    if (a.open != b.open) {
        return a.open;
    }
    return a.playerCount > b.playerCount;
}

void MultiplayerLobbyScreen::OnCreate() {
    ScreenBase::OnCreate();
    // Made once and handed to each row by RenderRoomList, so that a row needs to know nothing of
    // the lobby.
    _joinHandler = [this](const RoomEntry& room) { OnRoomJoinClicked(room); };
    const std::pair<Ref<EnhancedButton>, void (MultiplayerLobbyScreen::*)()> wiring[] = {
        {backButton, &MultiplayerLobbyScreen::OnBackClicked},
        {refreshButton, &MultiplayerLobbyScreen::OnRefreshClicked},
        {regionButton, &MultiplayerLobbyScreen::OnRegionClicked},
        {quickJoinButton, &MultiplayerLobbyScreen::OnQuickJoinClicked},
        {createRoomButton, &MultiplayerLobbyScreen::OnCreateRoomClicked}};
    for (const auto& [button, handler] : wiring) {
        if (button) {
            button->Clicked.Add(this, [this, handler] { (this->*handler)(); });
        }
    }
    // The templates serve only as the source of clones, which are made active; left visible, a
    // template would stand in the list as an empty row.
    if (roomRowTemplate) {
        roomRowTemplate->Object().SetActive(false);
    }
    if (regionRowTemplate) {
        regionRowTemplate->Object().SetActive(false);
    }
}

void MultiplayerLobbyScreen::OnDestroy() {
    for (const Ref<EnhancedButton>& button :
         {backButton, refreshButton, regionButton, quickJoinButton, createRoomButton}) {
        if (button) {
            button->Clicked.Remove(this);
        }
    }
    // Region rows carry handlers that capture this screen, so they are cleared here; room rows
    // clear their own in RoomRowWidget::OnDestroy.
    for (const Ref<EnhancedButton>& row : _regionRows) {
        if (row) {
            row->Clicked.Clear();
        }
    }
    // The manager can outlive this screen, and its events would otherwise call into a destroyed
    // object.
    if (const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance()) {
        multiplayer->SessionListUpdated.Remove(this);
        multiplayer->LobbyLost.Remove(this);
    }
    if (_cts) {
        _cts->Cancel();
        _cts.reset();
    }
    ScreenBase::OnDestroy();
}

// Clears what the last visit left before the screen becomes visible. The rooms stay hidden until
// ConnectAsync has an answer and draws the list, so old rooms can't be pressed meanwhile.
void MultiplayerLobbyScreen::OnBeforeShowing(bool immediate, const UIData& uiData) {
    ScreenBase::OnBeforeShowing(immediate, uiData);
    if (regionListPanel) {
        regionListPanel->SetActive(false);
    }
    if (emptyStatePanel) {
        emptyStatePanel->SetActive(false);
    }
    HideAllRoomRows();
    RefreshRegionLabel();
}

void MultiplayerLobbyScreen::OnShowed(bool immediate, const UIData& uiData) {
    ScreenBase::OnShowed(immediate, uiData);
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    if (!multiplayer) {
        Log::Error("[MultiplayerLobby] MultiplayerManager is not available; cannot open the lobby.");
        RuntimeUI::ShowToast("Multiplayer is not available.");
        if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
            ui->Back();
        }
        return;
    }
    // Removed before being added, so that a second showing without a hide between them still
    // leaves one subscription each.
    multiplayer->SessionListUpdated.Remove(this);
    multiplayer->SessionListUpdated.Add(this, [this] { HandleSessionListUpdated(); });
    multiplayer->LobbyLost.Remove(this);
    multiplayer->LobbyLost.Add(this, [this](RoomEndReason) { ShowLost(); });
    _lost = false;
    // A connect still running from before is cancelled first. Its coroutine then returns without
    // touching the busy state, which by now belongs to the new connect started below.
    if (_cts) {
        _cts->Cancel();
    }
    _cts.emplace(Lifetime());
    ConnectAsync(_cts->Token()).Forget();
}

void MultiplayerLobbyScreen::OnHidden(bool immediate) {
    ScreenBase::OnHidden(immediate);
    // Resetting _cts also marks the screen as not shown: ShowLost, Retry and OnRegionRowClicked
    // return at once without it.
    if (_cts) {
        _cts->Cancel();
        _cts.reset();
    }
    if (const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance()) {
        multiplayer->SessionListUpdated.Remove(this);
        multiplayer->LobbyLost.Remove(this);
    }
    for (const Ref<SceneObject>& panel : {regionListPanel, connectingPanel}) {
        if (panel) {
            panel->SetActive(false);
        }
    }
    // Cleared by hand, because a cancelled connect or region change returns without calling
    // SetBusy(false).
    _busy = false;
}

// Connects to the lobby under the busy panel, then draws the list, or shows a toast and goes back.
// A cancelled call changes nothing more on the screen, since a hide or a newer connect has taken
// over. An exception is logged and reported, then follows the same path as a plain refusal because
// ok is still false.
Task<> MultiplayerLobbyScreen::ConnectAsync(CancellationToken token) {
    SetBusy(true, ConnectingStatus);
    bool ok = false;
    try {
        const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
        ok = multiplayer && co_await multiplayer->ConnectLobbyAsync(token);
    } catch (const OperationCancelled&) {
        co_return;
    } catch (const std::exception& error) {
        Log::Error("[MultiplayerLobby] Lobby connect failed: {}", error.what());
        const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
        MultiplayerAnalytics::ReportLobbyConnectFailed(multiplayer ? multiplayer->Region().SelectedRegion() : "",
                                                       "exception");
    }
    // The connect may also return normally after a cancel, so the token is tested again before the
    // screen is touched.
    if (token.IsCancelled()) {
        co_return;
    }
    SetBusy(false);
    if (ok) {
        RefreshRegionLabel();
        RenderRoomList();
        co_return;
    }
    // A full server says so at once; the player is told that it is busy rather than unreachable.
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    const bool busy = multiplayer && multiplayer->LobbyRefusal() == RoomEndReason::ServiceBusy;
    RuntimeUI::ShowToast(busy ? MultiplayerManager::DescribeStartFailure(RoomEndReason::ServiceBusy)
                              : std::string("Could not connect. Try again later."));
    if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
        ui->Back();
    }
}

// The code is taken by value: the coroutine uses it after suspending, when the manager's region
// list may have changed. Unlike a failed connect, a failed switch keeps the player in the lobby;
// the label and list are redrawn either way, to match whatever the manager now holds.
Task<> MultiplayerLobbyScreen::ChangeRegionAsync(std::string regionCode, CancellationToken token) {
    SetBusy(true, ChangingRegionStatus);
    bool ok = false;
    try {
        const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
        ok = multiplayer && co_await multiplayer->ChangeRegionAsync(regionCode, token);
    } catch (const OperationCancelled&) {
        co_return;
    } catch (const std::exception& error) {
        Log::Error("[MultiplayerLobby] Region switch to '{}' failed: {}", regionCode, error.what());
        MultiplayerAnalytics::ReportLobbyConnectFailed(regionCode, "exception");
    }
    if (token.IsCancelled()) {
        co_return;
    }
    SetBusy(false);
    RefreshRegionLabel();
    RenderRoomList();
    if (!ok) {
        RuntimeUI::ShowToast("Could not connect to that region.");
    }
}

// Starts the request stored in the manager, and loads the game scene once the session has begun.
// It runs on the screen's Lifetime rather than the token of _cts, so the cancel in OnHidden does
// not reach it. If the start fails, it shows the reason and reconnects to the lobby.
Task<> MultiplayerLobbyScreen::JoinPendingSessionThenLoadAsync() {
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    if (_busy || !multiplayer) {
        co_return;
    }
    SetBusy(true, JoiningStatus);
    bool joined = false;
    // Ends the busy state on each way out that did not join, exceptions included. After a join the
    // panel stays up while the scene loads. The screen may be destroyed during an await, hence the
    // test before touching it.
    const ScopeExit idle([&] {
        if (!joined && !IsDestroyed()) {
            SetBusy(false);
        }
    });
    const MultiplayerManager::SessionStartOutcome outcome = co_await multiplayer->StartPendingSessionAsync(Lifetime());
    joined = outcome.success;
    if (!joined) {
        RuntimeUI::ShowToast(outcome.errorMessage);
        // The start closed the lobby: it comes back, with a list of now rather than of before.
        SetBusy(true, ConnectingStatus);
        bool reconnected = false;
        try {
            reconnected = co_await multiplayer->ConnectLobbyAsync(Lifetime());
        } catch (const std::exception& error) {
            Log::Error("[MultiplayerLobby] Lobby connect failed: {}", error.what());
        }
        RenderRoomList();
        if (!reconnected) {
            Log::Warning("[MultiplayerLobby] The lobby could not be reached again after a failed join.");
            // ShowLost returns at once while _busy is set, so the flag has to be cleared before
            // the call.
            SetBusy(false);
            ShowLost();
        }
        co_return;
    }
    if (const Ref<CustomSceneManager> scenes = CustomSceneManager::Instance()) {
        scenes->LoadGameScene();
        co_return;
    }
    Log::Error("[MultiplayerLobby] No SceneManager available to load the game scene.");
    // The session did start, but there is no scene to play it in. Resetting joined lets the scope
    // exit above free the buttons, and the session is left so that the player doesn't stay in a
    // room unseen.
    joined = false;
    co_await multiplayer->LeaveSessionAsync();
}

void MultiplayerLobbyScreen::ShowLost() {
    if (!_cts || _busy) {
        return; // not shown, or a connect of its own is under way and tells its own end
    }
    // Makes the refresh button reconnect instead of merely redrawing the list.
    _lost = true;
    if (regionPingText) {
        regionPingText->SetText("PING --");
    }
    // What was begun of a room needs the server too.
    if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
        for (PopupBase* popup : std::initializer_list<PopupBase*>{ui->GetPopup<CreateRoomPopup>().Get(),
                                                                  ui->GetPopup<PasswordPopup>().Get()}) {
            if (popup && popup->ShowingOrShown()) {
                popup->Hide();
            }
        }
    }
    // Refresh stays: it is the way to try again once the message is closed.
    for (const Ref<EnhancedButton>& button : {quickJoinButton, createRoomButton, regionButton}) {
        if (button) {
            button->SetInteractable(false);
        }
    }
    // The popup's buttons run later, when the lobby may be gone, so they hold a reference and test
    // it at the press instead of capturing this.
    const Ref<MultiplayerLobbyScreen> self(this);
    PopupBuilder::Build(LostTitle, LostMessage)
        .AddActionButton("Back",
                         [self] {
                             if (self) {
                                 self->OnBackClicked();
                             }
                         })
        .AddActionButton("Retry",
                         [self] {
                             if (self) {
                                 self->Retry();
                             }
                         })
        .Show();
}

// Reached from the popup and from the refresh button. It reuses the token of the current visit, so
// hiding the screen cancels a retry like the first connect.
void MultiplayerLobbyScreen::Retry() {
    if (!_cts || _busy) {
        return;
    }
    _lost = false;
    ConnectAsync(_cts->Token()).Forget();
}

// Sets the flag that the handlers test, the panel and the buttons together, so that they agree.
// The back button is left out, which lets the player leave during a long connect. The status is
// written only when busy begins, as the panel is hidden otherwise.
void MultiplayerLobbyScreen::SetBusy(bool busy, std::string_view status) {
    _busy = busy;
    if (connectingPanel) {
        connectingPanel->SetActive(busy);
    }
    if (busy && statusText) {
        statusText->SetText(status);
    }
    for (const Ref<EnhancedButton>& button : {quickJoinButton, createRoomButton, refreshButton, regionButton}) {
        if (button) {
            button->SetInteractable(!busy);
        }
    }
}

void MultiplayerLobbyScreen::HideAllRoomRows() {
    for (const Ref<RoomRowWidget>& row : _roomRows) {
        if (row) {
            row->Object().SetActive(false);
        }
    }
}

// Redraws the whole list from the manager's sessions. The pool of rows grows to the largest list
// seen and doesn't shrink: with 5 rows and 3 rooms, rows 0 to 2 are filled and rows 3 and 4 are
// hidden.
void MultiplayerLobbyScreen::RenderRoomList() {
    if (!roomListContent || !roomRowTemplate) {
        Log::Error("[MultiplayerLobby] Room list container / row template is not wired.");
        return;
    }
    _visibleSessions.clear();
    if (const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance()) {
        _visibleSessions = multiplayer->Sessions();
    }
    std::ranges::sort(_visibleSessions, &MultiplayerLobbyScreen::CompareSessions);
    while (_roomRows.size() < _visibleSessions.size()) {
        RoomRowWidget& row = Instantiate(*roomRowTemplate, {.parent = roomListContent.Get(), .active = true});
        _roomRows.emplace_back(&row);
    }
    for (std::size_t i = 0; i < _roomRows.size(); ++i) {
        if (const Ref<RoomRowWidget>& row = _roomRows[i]) {
            row->Object().SetActive(i < _visibleSessions.size());
            if (i < _visibleSessions.size()) {
                row->Setup(_visibleSessions[i], _joinHandler);
            }
        }
    }
    const std::size_t count = _visibleSessions.size();
    if (emptyStatePanel) {
        emptyStatePanel->SetActive(count == 0);
    }
    if (roomsFoundText) {
        roomsFoundText->SetText(count == 0   ? std::string("NO ROOMS FOUND")
                                : count == 1 ? std::string("1 ROOM FOUND")
                                             : fmt::format("{} ROOMS FOUND", count));
    }
}

void MultiplayerLobbyScreen::HandleSessionListUpdated() {
    RenderRoomList();
}

// Fills the pooled region rows from the manager's regions. Rows and labels are added in pairs, so
// one index serves both lists, and a row without a label keeps its place with a null entry.
void MultiplayerLobbyScreen::BuildRegionList() {
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    if (!regionListContent || !regionRowTemplate || !multiplayer) {
        Log::Error("[MultiplayerLobby] Region list container / row template is not wired.");
        return;
    }
    const auto& regions = multiplayer->Region().Regions();
    while (_regionRows.size() < regions.size()) {
        EnhancedButton& row = Instantiate(*regionRowTemplate, {.parent = regionListContent.Get(), .active = true});
        _regionRowLabels.emplace_back(row.Object().GetComponentInChildren<Label>(Include::Inactive));
        // Taken before the row is added, so it equals the row's position: 0 for the first. The
        // handler keeps this position rather than a code, because the row may show another region
        // after the next rebuild.
        const int index = static_cast<int>(_regionRows.size());
        row.Clicked.Add(this, [this, index] { OnRegionRowClicked(index); });
        _regionRows.emplace_back(&row);
    }
    for (std::size_t i = 0; i < _regionRows.size(); ++i) {
        const bool used = i < regions.size();
        if (_regionRows[i]) {
            _regionRows[i]->Object().SetActive(used);
        }
        if (used && _regionRowLabels[i]) {
            const std::string code = regions[i].code.empty() ? NoRegionLabel : strings::ToUpper(regions[i].code);
            // A ping of zero or less counts as not measured and is left out: "eu" with 42 gives
            // "EU   42 MS", with 0 just "EU".
            _regionRowLabels[i]->SetText(regions[i].ping > 0 ? fmt::format("{}   {} MS", code, regions[i].ping) : code);
        }
    }
}

void MultiplayerLobbyScreen::RefreshRegionLabel() {
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    if (!multiplayer) {
        return;
    }
    const std::string selected = multiplayer->Region().SelectedRegion();
    if (regionText) {
        regionText->SetText(selected.empty() ? std::string(NoRegionLabel) : strings::ToUpper(selected));
    }
    if (regionPingText) {
        // Stays 0 if the selected region is not in the list, which then reads as "PING --".
        int ping = 0;
        for (const auto& region : multiplayer->Region().Regions()) {
            if (region.code == selected) {
                ping = region.ping;
                break;
            }
        }
        regionPingText->SetText(ping > 0 ? fmt::format("PING {} MS", ping) : std::string("PING --"));
    }
}

void MultiplayerLobbyScreen::OnBackClicked() {
    if (const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance()) {
        // Not awaited: the screen goes back at once while the disconnect finishes on its own.
        multiplayer->DisconnectLobbyAsync().Forget();
    }
    if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
        ui->Back();
    }
}

void MultiplayerLobbyScreen::OnRefreshClicked() {
    if (_busy) {
        return;
    }
    if (_lost) {
        Retry();
        return;
    }
    // Shows what the manager already holds and asks the server for nothing; new lists arrive
    // through SessionListUpdated.
    RenderRoomList();
    if (refreshButton) {
        UIFx::Punch(&refreshButton->GetTransform(), 0.14f, 0.28f);
    }
}

void MultiplayerLobbyScreen::OnRegionClicked() {
    if (_busy || !regionListPanel) {
        return;
    }
    const bool open = !regionListPanel->IsActive();
    regionListPanel->SetActive(open);
    // Built on each opening, so the rows show the regions and pings known at that moment.
    if (open) {
        BuildRegionList();
    }
}

void MultiplayerLobbyScreen::OnRegionRowClicked(int index) {
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    if (_busy || !_cts || !multiplayer) {
        return;
    }
    const auto& regions = multiplayer->Region().Regions();
    // The list may have become shorter since the row was built, so the position is checked again.
    // A region without a code can't be switched to.
    if (index < 0 || index >= static_cast<int>(regions.size()) || regions[index].code.empty()) {
        return;
    }
    if (regionListPanel) {
        regionListPanel->SetActive(false);
    }
    ChangeRegionAsync(regions[index].code, _cts->Token()).Forget();
}

void MultiplayerLobbyScreen::OnQuickJoinClicked() {
    if (_busy) {
        return;
    }
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    if (!multiplayer) {
        Log::Error("[MultiplayerLobby] MultiplayerManager is not available; quick join aborted.");
        return;
    }
    // The request must be stored before StartGameLoad, which carries no arguments and starts
    // whatever is pending.
    multiplayer->SetPendingQuickJoin();
    StartGameLoad();
}

void MultiplayerLobbyScreen::OnCreateRoomClicked() {
    const Ref<GameUIManager> ui = GameUIManagerInstance();
    if (_busy || !ui) {
        return;
    }
    if (const Ref<CreateRoomPopup> popup = ui->GetPopup<CreateRoomPopup>()) {
        popup->Show();
    }
}

void MultiplayerLobbyScreen::OnRoomJoinClicked(const RoomEntry& room) {
    if (_busy) {
        return;
    }
    // A room without a password is joined at once. One with a password goes to the popup, which
    // receives the room, and nothing is pending yet.
    if (!MultiplayerManager::SessionHasPassword(room)) {
        const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
        if (!multiplayer) {
            Log::Error("[MultiplayerLobby] MultiplayerManager is not available; join aborted.");
            return;
        }
        multiplayer->SetPendingJoin(room);
        StartGameLoad();
        return;
    }
    const Ref<GameUIManager> ui = GameUIManagerInstance();
    if (const Ref<PasswordPopup> popup = ui ? ui->GetPopup<PasswordPopup>() : nullptr) {
        popup->Show(false, room);
    }
}

// Finds the lobby through the UI manager and uses no member of this screen. With a lobby, the
// session is started first and the scene follows; without one, the game scene is loaded directly
// and the pending request stays as it was.
void MultiplayerLobbyScreen::StartGameLoad() {
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    const Ref<MultiplayerLobbyScreen> lobby = ui ? ui->GetScreen<MultiplayerLobbyScreen>() : nullptr;
    if (lobby) {
        lobby->JoinPendingSessionThenLoadAsync().Forget();
        return;
    }
    if (const Ref<CustomSceneManager> scenes = CustomSceneManager::Instance()) {
        scenes->LoadGameScene();
    } else {
        Log::Error("[MultiplayerLobby] No SceneManager available to load the game scene.");
    }
}

} // namespace tolvane
