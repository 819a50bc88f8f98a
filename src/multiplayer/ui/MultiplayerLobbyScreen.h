#pragma once

#include "engine/async/Task.h"
#include "services/rooms/RoomWire.h"
#include "ui/navigation/ScreenBase.h"

#include <functional>
#include <optional>
#include <vector>

namespace tolvane {

class CanvasImage;
class FadeGroup;
class EnhancedButton;
class Label;

/// One room of the lobby's list: its name, its players of 16, a lock for a password, and Join.
class RoomRowWidget final : public Component {
public:
    static constexpr float UnjoinableAlpha = 0.5f;

    Ref<Label> roomNameText;
    Ref<Label> playersText;
    Ref<CanvasImage> lockImage;
    Ref<EnhancedButton> joinButton;
    Ref<FadeGroup> canvasGroup;

    void Setup(const RoomEntry& room, std::function<void(const RoomEntry&)> onJoin);
    static bool HasFreeSlot(const RoomEntry& room);
    const std::optional<RoomEntry>& Session() const { return _session; }

private:
    void OnDestroy() override;
    void OnJoinClicked();

    std::optional<RoomEntry> _session;
    std::function<void(const RoomEntry&)> _onJoin;
};

/// Turns its object about the screen's axis, also while the game is paused.
class UISpinner final : public Component {
public:
    float degreesPerSecond = -270.0f;

private:
    void OnFrame() override;
    void OnDisable() override;
};

/// The way into an online room: the lobby of the player's region, its rooms, quick join and room creation.
class MultiplayerLobbyScreen final : public ScreenBase {
public:
    static constexpr const char* ConnectingStatus = "CONNECTING...";
    static constexpr const char* ChangingRegionStatus = "SWITCHING REGION...";
    static constexpr const char* JoiningStatus = "JOINING ROOM...";
    static constexpr const char* NoRegionLabel = "--";
    static constexpr const char* LostTitle = "Connection lost";
    static constexpr const char* LostMessage = "The room server stopped answering.";

    Ref<EnhancedButton> backButton;
    Ref<EnhancedButton> refreshButton;
    Ref<EnhancedButton> regionButton;
    Ref<Label> regionText;
    Ref<EnhancedButton> quickJoinButton;
    Ref<EnhancedButton> createRoomButton;
    Ref<SceneObject> roomListContent;
    Ref<RoomRowWidget> roomRowTemplate;
    Ref<SceneObject> emptyStatePanel;
    Ref<SceneObject> regionListPanel;
    Ref<SceneObject> regionListContent;
    Ref<EnhancedButton> regionRowTemplate;
    Ref<SceneObject> connectingPanel;
    Ref<Label> statusText;
    Ref<Label> roomsFoundText;
    Ref<Label> regionPingText;

    /// Starts the pending room request through the lobby, or loads the city when there is no lobby.
    static void StartGameLoad();
    /// Where the room order puts `a` against `b`: open rooms first, then fuller ones.
    static bool CompareSessions(const RoomEntry& a, const RoomEntry& b);

    bool IsBusy() const { return _busy; }
    /// The lobby's server went while it was shown, and the player has not tried again since.
    bool IsLost() const { return _lost; }
    const std::vector<RoomEntry>& VisibleSessions() const { return _visibleSessions; }
    const std::vector<Ref<RoomRowWidget>>& RoomRows() const { return _roomRows; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnShowed(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

    void OnBackClicked();
    void OnRefreshClicked();
    void OnRegionClicked();
    void OnRegionRowClicked(int index);
    void OnQuickJoinClicked();
    void OnCreateRoomClicked();
    void OnRoomJoinClicked(const RoomEntry& room);
    void HandleSessionListUpdated();
    /// Says that the server is gone, and offers to connect again; until then nothing is offered that needs it.
    void ShowLost();
    void Retry();

    Task<> ConnectAsync(CancellationToken token);
    Task<> ChangeRegionAsync(std::string regionCode, CancellationToken token);
    Task<> JoinPendingSessionThenLoadAsync();
    void SetBusy(bool busy, std::string_view status = {});
    void RenderRoomList();
    void BuildRegionList();
    void RefreshRegionLabel();
    void HideAllRoomRows();

    std::vector<Ref<RoomRowWidget>> _roomRows;
    std::vector<Ref<EnhancedButton>> _regionRows;
    std::vector<Ref<Label>> _regionRowLabels;
    std::vector<RoomEntry> _visibleSessions;
    std::function<void(const RoomEntry&)> _joinHandler;
    std::optional<CancellationSource> _cts;
    bool _busy = false;
    bool _lost = false;
};

} // namespace tolvane
